// The shell's pieces that pages use: the kit, the page furniture, links, heads and search.
export * from "./kit";
export { PageHeader, FloatingAction, useFoldAfterScroll, HeaderFrameContext, type HeaderFrame, type PageHeaderProps, type FloatingActionProps } from "./page-header";
export { PageGateView } from "./page-gate";
export { NoticeBar, noticeBar } from "./notices";
export { HelpButton } from "./help-button";
export { AppLink, preloadRoute } from "./app-link";
export { appPageHead, usePageHead } from "./head";
export { useRouteSearch } from "./router";
export { routeTable, type RouteEntry } from "./route-table";
export { applyTheme, setTheme, useTheme, type ThemeChoice } from "./theme";
export { useSplashDone, Splash } from "./splash";
export { appStartPath, landingPaths, isPublicPath, pathKind, viewTransitionType } from "./paths";
