// A bare page that puts the data layer on `window`, so that browser tests and the writer
// benchmark drive the real modules in a real browser.
import * as business from "../business";
import * as db from "../db";
import * as writer from "../writer";

const api = { db, writer, business };

declare global {
  interface Window {
    tellimoroData: typeof api;
    tellimoroDataReady: boolean;
  }
}

window.tellimoroData = api;
window.tellimoroDataReady = true;
