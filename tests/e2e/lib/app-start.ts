// Runs before every end-to-end file. Files that drive the data layer in this process (a
// synchronisation run and what follows it) get it put together as the app's start does: the
// scheduler is told the work that follows its good runs (web/native/start-hooks.ts).
import { setSyncFollowUps } from "../../../web/data/scheduler/follow-ups";
import { startFollowUps } from "../../../web/lib/after-sync";

setSyncFollowUps(startFollowUps);
