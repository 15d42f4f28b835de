export { SetupScreen, type SetupStep } from "./SetupScreen";
export { OwnerContactFields, type OwnerContactFieldsProps } from "./OwnerContactFields";
export { OwnerContactScreen, type OwnerContactScreenProps } from "./OwnerContactScreen";
