// A tutorial's video card and step screenshots. Both come from the network: offline the card
// says so and screenshots stay out; a poster or screenshot that fails to load is dropped.
import { useState } from "react";
import { PlayCircle } from "lucide-react";
import { useOnline } from "../../data/live";
import { trackAction } from "../../data/usage/start";
import { mediaLength, mediaSize, type Image, type Video } from "../../lib/help/media";
import { useT } from "../../lib/i18n/useT";

export function VideoCard({ slug, video, poster }: { slug: string; video: Video; poster?: Image }) {
  const t = useT();
  const online = useOnline();
  const [playing, setPlaying] = useState(false);
  const [failed, setFailed] = useState(false);
  const [posterGone, setPosterGone] = useState(false);
  if (playing && online)
    return (
      <video
        className="help-video"
        src={video.url}
        poster={poster?.url}
        controls
        playsInline
        muted
        autoPlay
        preload="auto"
        width={video.width}
        height={video.height}
        onError={() => {
          setPlaying(false);
          setFailed(true);
        }}
      />
    );
  return (
    <div className="help-video-card" data-help="video">
      <button
        type="button"
        className="help-video-button"
        disabled={!online}
        onClick={() => {
          trackAction(`help_video:${slug}`);
          setFailed(false);
          setPlaying(true);
        }}
      >
        {online && poster && !posterGone ? <img src={poster.url} alt="" width={poster.width / 2} height={poster.height / 2} onError={() => setPosterGone(true)} /> : null}
        <span className="help-video-label">
          <PlayCircle aria-hidden="true" />
          {t("helpWatch")}
        </span>
        <span className="hint">
          {mediaSize(video.bytes)} · {mediaLength(video.seconds)}
        </span>
      </button>
      {!online && <p className="hint">{t("helpVideoOffline")}</p>}
      {failed && (
        <p className="hint help-warning" role="alert">
          {t("helpVideoFailed")}
        </p>
      )}
    </div>
  );
}

export function StepShot({ shot, alt }: { shot: Image; alt: string }) {
  const online = useOnline();
  const [gone, setGone] = useState(false);
  if (!online || gone) return null;
  const width = Math.min(360, shot.width / 2);
  const height = Math.round((shot.height / 2) * (width / (shot.width / 2)));
  return <img className="help-shot" src={shot.url} alt={alt} width={width} height={height} loading="lazy" onError={() => setGone(true)} />;
}
