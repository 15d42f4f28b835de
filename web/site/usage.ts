// The landing page's actions counted by the usage reports; nothing where they are not started.
export { trackAction } from "../data/usage/start";
