export { AccountForm, type AccountFormProps, type AccountFormMode } from "./AccountForm";
export { SignInPill, ACCOUNT_PAGE } from "./SignInPill";
