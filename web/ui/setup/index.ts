export { SetupScreen, type SetupStep } from "./SetupScreen";
export { OwnerContactFields, type OwnerContactFieldsProps } from "./OwnerContactFields";
export { OwnerContactScreen, OwnerContactOverlay, type OwnerContactScreenProps } from "./OwnerContactScreen";
