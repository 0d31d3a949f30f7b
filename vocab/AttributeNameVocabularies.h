#pragma once
// Attribute-name tests the engine interface offers its hosts. Null gives false; case is
// ignored (ASCII letters).

// An htmx attribute: after one leading "data-", a listed hx-* name or any "hx-on:" event form.
bool isHtmxAttributeName(const wchar_t *name);
// A WAI-ARIA state or property attribute.
bool isAriaAttributeName(const wchar_t *name);
