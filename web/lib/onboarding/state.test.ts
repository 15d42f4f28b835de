import { beforeEach, describe, expect, it } from "vitest";
import { createBusiness, currentBusiness, updateSettings } from "../../data/business";
import { currentDb, getMeta } from "../../data/db";
import { resetDataForTests } from "../../data/testing/reset";
import { closeGuided, markTourSeen, setOnboardingHidden, setTeamChoice, skipGuidedStep } from "./state";

beforeEach(async () => {
  await resetDataForTests();
  await createBusiness({ name: "Duka", phone: "", industry: "retail", language: "en", owner: { name: "Amina", whatsapp: "254711000222", email: "" }, country: "KE" });
});

const onboarding = async () => (await currentBusiness())?.settings?.onboarding;
const outboxRows = () => currentDb().outbox.count();

describe("onboarding writes", () => {
  it("keep the other settings and onboarding keys, and write nothing when the answer is already stored", async () => {
    await updateSettings((s) => ({ ...s, reminder_days: [1] }));
    await skipGuidedStep("customer");
    await skipGuidedStep("items");
    await setOnboardingHidden(true);
    expect(await onboarding()).toEqual({ skipped: ["customer", "items"], hidden: true });
    expect((await currentBusiness())?.settings?.reminder_days).toEqual([1]);
    expect((await currentBusiness())?.settings?.owner?.name).toBe("Amina");

    const before = await outboxRows();
    await skipGuidedStep("customer");
    await setOnboardingHidden(true);
    expect(await outboxRows()).toBe(before);
    await closeGuided();
    await closeGuided();
    expect(await outboxRows()).toBe(before + 1);
    expect(await onboarding()).toEqual({ skipped: ["customer", "items"], hidden: true, guided: true });
  });

  it("never overwrites an invited team with alone", async () => {
    await setTeamChoice("alone");
    expect((await onboarding())?.team).toBe("alone");
    await setTeamChoice("invited");
    await setTeamChoice("alone");
    expect((await onboarding())?.team).toBe("invited");
  });

  it("marks the tour seen per business on this device, once each", async () => {
    await markTourSeen("b-1");
    await markTourSeen("b-2");
    await markTourSeen("b-1");
    expect(await getMeta("guide_seen")).toEqual(["b-1", "b-2"]);
  });
});
