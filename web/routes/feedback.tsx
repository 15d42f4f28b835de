import { FeedbackPage } from "../site/feedback/FeedbackPage";

export default function Feedback() {
  return <FeedbackPage />;
}
