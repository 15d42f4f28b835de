import { LandingPage } from "../site/landing/LandingPage";

export default function Landing() {
  return <LandingPage language="sw" />;
}
