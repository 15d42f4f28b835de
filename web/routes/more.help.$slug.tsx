// One help tutorial.
import { useParams } from "react-router";
import { TutorialPage } from "../ui/help/TutorialPage";

export default function HelpTutorialPage() {
  const { slug = "" } = useParams();
  return <TutorialPage key={slug} slug={slug} />;
}
