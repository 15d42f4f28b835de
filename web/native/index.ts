export { desktopBridge, isDesktopShell, isMobileShell, isNativeShell, isInstalledApp, hostKind, siteOrigin, type DesktopBridge, type HostKind } from "./host";
export { invokeDesktop, getAppInfo, type AppInfo } from "./desktop";
export { getAbilities, hasAbility, useAbilities, type Abilities } from "./abilities";
export { isExternalLink, interceptExternalLinks } from "./links";
export { saveBlob, bytesToBase64, blobToBase64 } from "./files";
export { startNativeShell } from "./shell";
export { pathClass, prepareRoot, startRoot, type PathClass } from "./start";
