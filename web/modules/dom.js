// SPDX-License-Identifier: MIT
// The two helpers of every part of the view. Text goes in as textContent, never as
// markup.

export const $ = (id) => document.getElementById(id);

export function make(tag, text, className) {
  const element = document.createElement(tag);
  if (text !== undefined) element.textContent = text;
  if (className) element.className = className;
  return element;
}
