export { checkOwnerContact, needsOwnerContact, focusFirstError, emptyContact, type TypedContact, type CheckedContact, type ContactField } from "./contact";
export { cleanCode, isPlausibleCode, getPendingCode, savePendingCode, clearPendingCode, checkCode, PENDING_CODE_KEY, type CodeAnswer } from "./codes";
export { deviceKind, currentDeviceKind, type DeviceKind } from "./device";
export {
  checkBusinessForm,
  setupRequest,
  passwordPart,
  backFromNew,
  joinFailureKey,
  MIN_SETUP_PASSWORD,
  type BusinessForm,
  type FormField,
  type FormSituation,
  type FormCheck,
  type PasswordPart,
} from "./form";
