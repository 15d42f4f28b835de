// A page drawn at build time shows its fields before its code runs, and a visitor may type into
// them meanwhile. Hydration leaves what they typed in the fields but not in the page's state, so
// the page's next drawing wiped it (and a tool refused to finish a receipt whose business name
// stood in its field). Once hydrated, each field that differs from its drawn value is handed to
// the page as the visitor's own change.

type Field = HTMLInputElement | HTMLTextAreaElement;

const nativeValueSetter = (el: Field) => Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), "value")?.set;

function replayInput(el: Field): void {
  const typed = el.value;
  // Through the element's own property first: the framework keeps what it last saw there, and
  // notices a change only against that.
  el.value = el.defaultValue;
  nativeValueSetter(el)?.call(el, typed);
  el.dispatchEvent(new Event("input", { bubbles: true }));
}

/** Hands every field of `root` that the visitor changed before hydration to the page's handlers. */
export function keepEarlyTyping(root: HTMLElement): void {
  for (const el of root.querySelectorAll<Field>("input, textarea")) {
    if (el instanceof HTMLInputElement && (el.type === "checkbox" || el.type === "radio")) {
      if (el.checked === el.defaultChecked) continue;
      // A radio group is told by the choice made, not by the one it left.
      if (el.type === "radio" && !el.checked) continue;
      const chosen = el.checked;
      el.checked = !chosen;
      el.click();
      continue;
    }
    if (el.value !== el.defaultValue) replayInput(el);
  }
  for (const el of root.querySelectorAll("select")) {
    // Drawn, a select shows its last option marked selected, or its first.
    let drawn = 0;
    for (let i = 0; i < el.options.length; i++) if (el.options[i].defaultSelected) drawn = i;
    if (el.selectedIndex !== drawn) el.dispatchEvent(new Event("change", { bubbles: true }));
  }
}
