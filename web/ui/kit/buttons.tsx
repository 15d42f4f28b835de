import type { ButtonHTMLAttributes } from "react";
import type { LinkProps } from "react-router";
import { AppLink as Link } from "../app-link";

export type ButtonKind = "primary" | "secondary" | "danger";

const kindClass = (kind: ButtonKind) => (kind === "primary" ? "btn btn-primary" : kind === "secondary" ? "btn btn-secondary" : "btn btn-danger-text");

export function Button({ kind = "primary", className, type = "button", ...rest }: ButtonHTMLAttributes<HTMLButtonElement> & { kind?: ButtonKind }) {
  return <button type={type} className={`${kindClass(kind)}${className ? ` ${className}` : ""}`} {...rest} />;
}

export function ButtonLink({ kind = "primary", className, ...rest }: LinkProps & { to: string; kind?: ButtonKind }) {
  return <Link className={`${kindClass(kind)}${className ? ` ${className}` : ""}`} {...rest} />;
}
