// A reminder sent (or made by a call) is logged for its step, so the customer leaves today's
// list until the next step falls due.
import { baseFields, putRecord, writeContext, writeTransaction } from "../../data/writer";

export type ReminderChannel = "whatsapp" | "sms" | "call";

export async function logReminder(customerId: string, step: string, channel: ReminderChannel): Promise<void> {
  const ctx = await writeContext();
  await writeTransaction(async () => {
    await putRecord("reminder_log", { ...baseFields(ctx), customer_id: customerId, step, channel, sent_at: ctx.now, created_by: ctx.created_by });
  });
}
