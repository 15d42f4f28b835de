export { aiAvailability, useAiAvailability, type AiAvailability, type AiFeature } from "./availability";
export { aiErrorKey, type AiKind } from "./errors";
export { fillPlaceholders } from "./placeholders";
export { callAssistant, photoStatus, readPhoto, type AssistantAction, type DaftariAnswer, type PhotoReadKind } from "./calls";
