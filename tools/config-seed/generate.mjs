// Writes the element, attribute and value source of the default configuration (data/config)
// from data packages only: the npm packages pinned in package.json and the document type
// definitions of the Debian packages sgml-data and w3c-sgml-lib. Run by hand, never by the
// build; the written files are committed and curated by hand afterwards (the tables marked
// "curated" below hold what the packages do not say).
//
//   npm install --prefix /tmp/seed html-validate@... (the versions of package.json)
//   apt-get install sgml-data w3c-sgml-lib
//   node tools/config-seed/generate.mjs /tmp/seed data/config
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { Dtd, readCatalogs } from './dtd.mjs';

const [modulesDir, outDir] = process.argv.slice(2);
if (!modulesDir || !outDir) {
  console.error('usage: node generate.mjs NPM-PREFIX OUTPUT-FOLDER');
  process.exit(2);
}
const require = createRequire(path.resolve(modulesDir, 'node_modules') + '/');
const pkgVersion = name => JSON.parse(fs.readFileSync(path.resolve(modulesDir, 'node_modules', name, 'package.json'), 'utf8')).version;

const hv = require('html-validate/elements/html5');
const hvElements = hv.default ?? hv;
const { htmlElementAttributes: hea } = require('html-element-attributes');
const { htmlEventAttributes } = require('html-event-attributes');
const { aria } = require('aria-query');
const { svgTagNames } = require('svg-tag-names');
const { svgElementAttributes } = require('svg-element-attributes');
const { mathmlTagNames } = require('mathml-tag-names');
const webref = name => require('@webref/elements/' + name + '.json').elements;

const SGML = '/usr/share/sgml/html/dtd';
const XML = '/usr/share/xml/w3c-sgml-lib/schema/dtd';
const catalog = readCatalogs([`${SGML}/catalog`, `${SGML}/4.01/catalog`, `${XML}/catalog.xml`]);

// ---------------------------------------------------------------------------------------------
// Versions and their categories.

const legacyVersions = [
  { code: 'h20', label: 'HTML 2.0', family: '2.0', flavour: '', file: `${SGML}/html.dtd`, xml: false },
  { code: 'h32', label: 'HTML 3.2', family: '3.2', flavour: '', file: `${SGML}/html-3.2.dtd`, xml: false },
  { code: 's4', label: 'HTML 4.01 Strict', family: '4.01', flavour: 'S', file: `${SGML}/4.01/strict.dtd`, xml: false },
  { code: 't4', label: 'HTML 4.01 Transitional', family: '4.01', flavour: 'T', file: `${SGML}/4.01/loose.dtd`, xml: false },
  { code: 'f4', label: 'HTML 4.01 Frameset', family: '4.01', flavour: 'F', file: `${SGML}/4.01/frameset.dtd`, xml: false },
  { code: 'xs', label: 'XHTML 1.0 Strict', family: 'XHTML 1.0', flavour: 'S', file: `${XML}/REC-xhtml1-20020801/xhtml1-strict.dtd`, xml: true },
  { code: 'xt', label: 'XHTML 1.0 Transitional', family: 'XHTML 1.0', flavour: 'T', file: `${XML}/REC-xhtml1-20020801/xhtml1-transitional.dtd`, xml: true },
  { code: 'xf', label: 'XHTML 1.0 Frameset', family: 'XHTML 1.0', flavour: 'F', file: `${XML}/REC-xhtml1-20020801/xhtml1-frameset.dtd`, xml: true },
  { code: 'x11', label: 'XHTML 1.1', family: 'XHTML 1.1', flavour: '', file: `${XML}/REC-xhtml11-20101123/xhtml11.dtd`, xml: true },
];
const H5 = 'HTML5', OBSOLETE = 'HTML obsolete', OBSOLETE_ATTRS = 'Obsolete in HTML5', SVG = 'SVG', MATHML = 'MathML';
// Category 17 is the one the scripting-language advice of HTML 4.01 documents looks at.
const CAT17_SET = 's4 t4 f4 xs xt xf';

// A legacy category holds the definitions shared by one set of versions; its name lists them (a
// family alone stands for all its flavours). No such name begins with "HTML".
function legacyCategoryName(codes) {
  const byFamily = new Map();
  for (const v of legacyVersions) if (codes.includes(v.code)) {
    if (!byFamily.has(v.family)) byFamily.set(v.family, []);
    byFamily.get(v.family).push(v.flavour);
  }
  const words = { S: 'Strict', T: 'Transitional', F: 'Frameset' };
  const parts = [...byFamily].map(([family, flavours]) => {
    const name = family.startsWith('XHTML') ? family : 'HTML ' + family;
    const all = legacyVersions.filter(v => v.family === family).length;
    return !flavours[0] || flavours.length === all ? name : `${name} ${flavours.map(f => words[f]).join('+')}`;
  });
  return 'Legacy ' + parts.join(', ');
}

// ---------------------------------------------------------------------------------------------
// Output helpers.

const files = new Map(); // relative path -> lines
function out(file, line) {
  if (!files.has(file)) files.set(file, []);
  files.get(file).push(line);
}
const quoteName = n => (/^[A-Za-z0-9_.:@~\/+=#*-]+$/.test(n) && !n.startsWith('(') ? n : '"' + n.replace(/\\/g, '\\\\').replace(/"/g, '\\"') + '"');
const quoteToken = n => (/^[A-Za-z0-9_.:@~\/+#*-]+$/.test(n) ? n : '"' + n.replace(/\\/g, '\\\\').replace(/"/g, '\\"') + '"');
// A literal value: "=" keeps the letter case.
// A literal with blanks can only be written quoted, which compares without case.
const literal = (text, exact) => (exact && /^[^\s"]+$/.test(text) ? '=' + text : quoteToken(text));
const sortNames = list => [...new Set(list)].sort();
const lower = s => s.toLowerCase();

// ---------------------------------------------------------------------------------------------
// Data types of attribute values (the names are the configuration's built-in data types).

const T = {
  text: ['(ignore value)', '(no value)'], // any text, also empty or written without a value
  cdata: ['(ignore value)'], // any text, also empty
  nonEmpty: ['(string)'],
  tokens: ['(string)', '(null string)', '(no value)'],
  id: ['(NOT whitespace)', '(string)'],
  url: ['(URI/URL)'],
  urlNonEmpty: ['(URI/URL-non-empty)'],
  bool: ['(boolean-html5)'],
  int: ['(int-html5)'],
  intNonNeg: ['(int-non-neg-html5)'],
  intPos: ['(int-pos-html5)'],
  float: ['(float-html5)'],
  idref: ['(ID ref-single)'],
  idrefs: ['(ID ref-multi)'],
  js: ['(JavaScript code)', '(no value)'],
  mime: ['(MIME type)'],
  media: ['(media query list)'],
  numbers: ['(list of <number>s)'],
  policy: ['(feature policy)'],
};

// Curated: the value syntax of current HTML attributes that html-validate gives no list for,
// by attribute name and, where an element differs, by "element attribute".
const html5Types = {
  accesskey: T.nonEmpty, class: T.tokens, id: T.id, is: T.nonEmpty, itemid: T.url, itemprop: T.tokens, itemref: T.tokens,
  itemtype: T.tokens, lang: T.text, nonce: T.text, part: T.tokens, exportparts: T.tokens, slot: T.text, style: T.text,
  tabindex: T.int, title: T.text, headingoffset: T.intNonNeg,
  href: T.url, 'link href': T.urlNonEmpty, 'base href': T.url, cite: T.url, action: T.url, formaction: T.url,
  src: T.urlNonEmpty, poster: T.urlNonEmpty, 'object data': T.urlNonEmpty, ping: T.tokens,
  srcset: T.nonEmpty, imagesrcset: T.nonEmpty, sizes: T.nonEmpty, imagesizes: T.nonEmpty,
  alt: T.text, width: T.intNonNeg, height: T.intNonNeg, rowspan: T.intNonNeg, colspan: T.intPos, span: T.intPos,
  cols: T.intPos, rows: T.intPos, size: T.intPos, maxlength: T.intNonNeg, minlength: T.intNonNeg, start: T.int,
  'li value': T.int, min: T.text, max: T.text, 'meter min': T.float, 'meter max': T.float, low: T.float, high: T.float,
  optimum: T.float, 'meter value': T.float, 'progress value': T.float, 'progress max': T.float,
  'input step': ['any', '(float-html5)'], 'label for': T.idref, 'output for': T.idrefs, headers: T.idrefs, list: T.idref,
  form: T.idref, popovertarget: T.idref, commandfor: T.idref, usemap: T.nonEmpty, name: T.nonEmpty, 'slot name': T.text,
  'details name': T.text, 'meta name': T.nonEmpty, 'a type': T.mime, 'link type': T.mime, 'embed type': T.mime,
  'object type': T.mime, 'source type': T.mime, 'script type': ['module', 'importmap', 'speculationrules', '(null string)', '(MIME type)'],
  'style type': ['text/css', '(null string)'], 'meta charset': ['utf-8'], content: T.cdata, 'meta content': T.cdata,
  media: T.media, rel: T.tokens, target: T.nonEmpty, formtarget: T.nonEmpty, download: T.text, hreflang: T.nonEmpty,
  accept: T.text, 'accept-charset': T.text, dirname: T.nonEmpty, pattern: T.cdata, placeholder: T.text, value: T.text,
  label: T.text, srclang: T.nonEmpty, sandbox: T.tokens, allow: T.policy, srcdoc: T.cdata, abbr: T.text,
  datetime: T.nonEmpty, coords: T.numbers, integrity: T.cdata, blocking: T.tokens, color: T.nonEmpty, autocomplete: T.text,
  'data value': T.text, 'th scope': ['row', 'col', 'rowgroup', 'colgroup'], 'input value': T.text, 'option value': T.cdata,
  'button value': T.text, 'html xmlns': ['=http://www.w3.org/1999/xhtml'], 'svg xmlns': ['=http://www.w3.org/2000/svg'],
  'math xmlns': ['=http://www.w3.org/1998/Math/MathML'], 'http-equiv': ['content-language', 'content-type', 'default-style',
  'refresh', 'set-cookie', 'x-ua-compatible', 'content-security-policy'], 'ol type': ['=1', '=a', '=A', '=i', '=I'],
  'li type': ['=1', '=a', '=A', '=i', '=I', 'disc', 'square', 'circle', 'none'], 'time datetime': T.nonEmpty,
  'dialog open': T.bool, 'meta media': T.media,
};

// Curated: attributes that html-element-attributes lists (older HTML) and current HTML no longer
// has, beyond those html-validate marks as deprecated.
const html5ObsoleteExtra = {
  a: ['rev'], area: ['nohref', 'type', 'hreflang'], colgroup: ['align', 'char', 'charoff', 'valign', 'width'],
  html: ['manifest'], iframe: ['longdesc', 'allowpaymentrequest', 'allowusermedia'], img: ['longdesc'], link: ['rev'],
  meta: ['scheme'], object: ['typemustmatch', 'usemap'], script: ['charset'], table: ['border'], td: ['abbr', 'scope'],
  label: ['form'], menu: ['compact'], style: ['type'],
};
// Curated: html-validate's "required" flags that are lint preferences rather than rules of
// HTML, and rules it does not mark.
const notRequired = new Set(['html lang', 'iframe title', 'img alt', 'source src', 'script src', 'input type', 'button type', 'a href', 'link href']);
const alsoRequired = ['img src', 'bdo dir', 'map name', 'optgroup label', 'meter value', 'data value', 'track src', 'meta-body itemprop', 'meta-body content'];
const recommended = ['html lang'];

// ---------------------------------------------------------------------------------------------
// Current HTML.

const webrefHtml = webref('html');
const html5Names = webrefHtml.filter(e => !e.obsolete).map(e => e.name).concat(['svg', 'math']);
const html5Set = new Set(html5Names);
const obsoleteNames = new Set([...webrefHtml.filter(e => e.obsolete).map(e => e.name),
  ...Object.entries(hvElements).filter(([n, e]) => e.deprecated && !n.includes(':')).map(([n]) => n), 'image', 'rbc', 'command']);
for (const n of html5Set) obsoleteNames.delete(n);
const voidNames = new Set(Object.entries(hvElements).filter(([, e]) => e.void).map(([n]) => n));
for (const n of ['basefont', 'bgsound', 'frame', 'isindex', 'keygen', 'nextid', 'spacer', 'image', 'command', 'param']) voidNames.add(n);
const optionalEnd = new Set(['html', 'head', 'body', 'p', 'li', 'dt', 'dd', 'rb', 'rt', 'rtc', 'rp', 'optgroup', 'option',
  'colgroup', 'caption', 'thead', 'tbody', 'tfoot', 'tr', 'td', 'th']);
const rawText = new Set(['script', 'style', 'xmp', 'plaintext', 'noembed']);
const noChildren = new Set(['script', 'style', 'title', 'textarea', 'iframe', 'xmp', 'plaintext', 'noembed']);
const endTagOf = n => (voidNames.has(n) ? 'none' : optionalEnd.has(n) ? 'optional' : 'required');

// Content categories, from html-validate with two curations: only article, aside, nav and section
// are sectioning content (blockquote, details and the like are sectioning roots), and a category
// that depends on the element's attributes counts as not given.
const meta = n => hvElements[n] || {};
const inCat = (n, cat) => {
  if (cat === 'sectioning') return ['article', 'aside', 'nav', 'section'].includes(n);
  if (cat === 'meta') cat = 'metadata';
  if (cat === 'script') cat = 'scriptSupporting';
  const v = meta(n)[cat];
  return v === true;
};
const transparent = new Set(['a', 'ins', 'del', 'map', 'canvas', 'slot', 'noscript', 'object', 'audio', 'video']);
const html5Containers = html5Names.filter(n => !voidNames.has(n) && !noChildren.has(n) && !transparent.has(n) && n !== 'template');

function permitted(n) {
  const m = meta(n);
  if (n === 'option') return ['@phrasing'];
  if (n === 'main' || n === 'search' || n === 'dialog') return m.permittedContent || ['@flow'];
  if (m.permittedContent === undefined) return null; // unrestricted (foreign roots, transparent)
  return Array.isArray(m.permittedContent) ? m.permittedContent : [];
}
function allows(p, e) {
  const items = permitted(p);
  if (!items) return false;
  for (let item of items) {
    item = String(item).replace(/[?*]$/, '');
    if (item.startsWith('@')) {
      if (transparent.has(p)) continue; // a transparent element's own categories are its parent's
      if (inCat(e, item.slice(1))) return true;
    } else if (item === e) return true;
  }
  return false;
}
function excludesOf(p) {
  const out = [];
  const rules = meta(p).permittedDescendants;
  for (const rule of Array.isArray(rules) ? rules : []) {
    if (!rule || !rule.exclude) continue;
    for (const item of [].concat(rule.exclude)) {
      if (item.startsWith('[')) continue;
      if (item.startsWith('@')) out.push(...html5Names.filter(e => inCat(e, item.slice(1))));
      else out.push(item);
    }
  }
  return [...new Set(out)];
}

// Curated placements the content models give only through conditions.
const html5Parents = {
  html: ['(first tag)'], head: ['html'], body: ['html'], title: ['head'], base: ['head'], style: ['head', 'noscript'],
  meta: ['head', 'noscript'], link: ['head', 'noscript'], script: ['(everywhere)'], template: ['(everywhere)'],
  li: ['ul', 'ol', 'menu', 'template'], dt: ['dl', 'template'], dd: ['dl', 'template'], area: ['map', 'template'],
  source: ['picture', 'video', 'audio', 'template'], track: ['video', 'audio', 'template'],
  option: ['select', 'datalist', 'optgroup', 'template'], optgroup: ['select', 'template'],
  caption: ['table', 'template'], colgroup: ['table', 'template'], thead: ['table', 'template'], tbody: ['table', 'template'],
  tfoot: ['table', 'template'], tr: ['table', 'thead', 'tbody', 'tfoot', 'template'], td: ['tr', 'template'], th: ['tr', 'template'],
  col: ['colgroup', 'table', 'template'], legend: ['fieldset', 'template'], figcaption: ['figure', 'template'],
  summary: ['details', 'template'], rt: ['ruby', 'template'], rp: ['ruby', 'template'], selectedcontent: ['button'],
};
// Elements that may stand below their allowed parent at any depth: nothing excludes them.
const anyDepth = new Set(['area', 'selectedcontent', 'script', 'template']);
// Elements whose allowed parent may hold them inside a <div>.
const divInside = new Set(['dt', 'dd']);

function orderParents(list) {
  // body first and head content with head first: an element that opens a document without a
  // DOCTYPE makes the first of these its context.
  const rank = n => (n === 'body' ? 0 : n === 'head' ? 1 : n === 'html' ? 2 : 3);
  return [...new Set(list)].sort((a, b) => rank(a) - rank(b) || (a < b ? -1 : a > b ? 1 : 0));
}

const html5Defs = []; // {key, name, category, parents, exclude, attrs, comments}
const contentNotes = new Map(); // element -> notes on rules the lists cannot say

function noteContent(n, text) {
  if (!contentNotes.has(n)) contentNotes.set(n, []);
  contentNotes.get(n).push(text);
}

for (const p of html5Names) {
  const m = meta(p);
  const ex = excludesOf(p);
  if (ex.length) noteContent(p, `no ${ex.map(e => '<' + e + '>').join(', ')} descendant at any depth (the lists catch it only without an allowed element between)`);
  if (m.requiredContent) noteContent(p, `requires ${[].concat(m.requiredContent).join(', ')} among its children`);
  if (m.permittedOrder) noteContent(p, `children in the order ${[].concat(m.permittedOrder).join(', ')}`);
  if (Array.isArray(meta(p).permittedDescendants) && meta(p).permittedDescendants.some(r => r.exclude && [].concat(r.exclude).some(x => x.startsWith('['))))
    noteContent(p, 'no descendant with a tabindex attribute');
}
noteContent('head', 'exactly one <title>, at most one <base>');
noteContent('a', 'interactive content of conditional kind (<img usemap>, <input> not hidden, <audio controls>, <video controls>, <object usemap>) not allowed inside');
noteContent('button', 'interactive content of conditional kind not allowed inside');
noteContent('meta', 'body use needs itemprop (a second definition, meta-body, requires it)');
noteContent('link', 'body use needs a body-ok rel keyword or itemprop');
noteContent('source', 'src is required in <video> and <audio>, srcset in <picture>');

function html5Placement(e) {
  let parents;
  if (html5Parents[e]) parents = [...html5Parents[e]];
  else {
    parents = html5Containers.filter(p => allows(p, e));
    for (const p of transparent) {
      const items = permitted(p) || [];
      if (items.some(i => String(i).replace(/[?*]$/, '') === e)) parents.push(p);
    }
    parents.push('template');
    if (inCat(e, 'flow') || inCat(e, 'phrasing')) parents.push('foreignObject');
    if (inCat(e, 'phrasing')) parents.push('mi', 'mo', 'mn', 'ms', 'mtext');
    if (e === 'svg') parents.push('svg');
  }
  let exclude = [];
  if (e === 'html') exclude = ['html'];
  else if (!anyDepth.has(e) && !parents.includes('(everywhere)') && !['head', 'body', 'html'].includes(e)) {
    exclude = html5Containers.filter(p => !parents.includes(p) && !(divInside.has(e) && p === 'div'));
    // An <svg> may stand inside SVG content; other HTML elements only within foreignObject.
    exclude.push(...(e === 'svg' ? ['math'] : ['svg', 'math']));
  }
  // Elements whose content excludes e at any depth keep it out when nothing allowed is between.
  for (const p of html5Names) {
    if (excludesOf(p).includes(e) && !anyDepth.has(e)) {
      parents = parents.filter(x => x !== p);
      if (!exclude.includes(p)) exclude.push(p);
    }
  }
  return { parents: orderParents(parents.filter(p => p === e ? !exclude.includes(p) : true)), exclude: sortNames(exclude.filter(x => x !== 'svg' && x !== 'math')).concat(['svg', 'math'].filter(x => exclude.includes(x))) };
}

// Values of one current attribute.
function html5Values(el, attr, definition) {
  const key = `${el} ${attr}`;
  if (html5Types[key]) return html5Types[key];
  if (definition && definition.boolean) return T.bool;
  if (definition && Array.isArray(definition.enum) && definition.enum.length && definition.enum.every(v => typeof v === 'string' && !v.startsWith('/'))) {
    const values = [];
    for (const v of definition.enum) values.push(v === '' ? '(null string)' : v);
    if (definition.omit || definition.enum.includes('')) values.push('(null string)', '(no value)');
    return [...new Set(values)];
  }
  if (attr.startsWith('on')) return T.js;
  if (html5Types[attr]) return html5Types[attr];
  return T.text;
}

// Attribute definitions of current HTML: globals, event handlers and ARIA in groups, the rest
// per element.
const globalNames = sortNames([...hea['*'], ...Object.keys(meta('*').attributes).filter(a => !/[*:]/.test(a) && !a.startsWith('aria-') &&
  a !== 'role' && a !== 'xmlns' && !meta('*').attributes[a].deprecated)]);
const eventNames = sortNames(htmlEventAttributes);
const ariaNames = sortNames([...aria.keys()]);

function ariaValues(name) {
  const a = aria.get(name);
  const bools = ['true', 'false'];
  switch (a.type) {
    case 'boolean': return a.allowundefined ? [...bools, 'undefined'] : bools;
    case 'tristate': return [...bools, 'mixed'];
    case 'token': return [...new Set(a.values.map(String))];
    case 'tokenlist': return T.nonEmpty;
    case 'id': return T.idref;
    case 'idlist': return T.idrefs;
    case 'integer': return T.int;
    case 'number': return T.float;
    default: return T.text;
  }
}

const attrBlocks = new Map(); // file -> lines (attribute blocks written after the elements)
function writeAttribute(file, key, category, values, { required = false, recommended: rec = false, comment } = {}) {
  const lines = [];
  if (comment) lines.push('# ' + comment);
  lines.push(`attribute ${quoteName(key)}`);
  if (category) lines.push(`  category: ${category}`);
  if (required) lines.push('  required: yes');
  if (rec) lines.push('  recommended: yes');
  lines.push('  values: ' + values.map(v => (v.startsWith('(') ? v : v.startsWith('=') ? literal(v.slice(1), true) : literal(v, false))).join(' '));
  if (!attrBlocks.has(file)) attrBlocks.set(file, []);
  attrBlocks.get(file).push(...lines);
}

function writeElement(file, def) {
  const lines = [];
  if (def.notes) for (const n of def.notes) lines.push('# content: ' + n);
  lines.push(`element ${def.name}` + (def.key !== def.name ? ` key=${def.key}` : ''));
  if (def.category) lines.push(`  category: ${def.category}`);
  lines.push(`  end-tag: ${endTagOf(def.name)}`);
  if (rawText.has(def.name)) lines.push('  raw-text: yes');
  if (def.expectsAttributes) lines.push('  expects-attributes: yes');
  if (def.parents && def.parents.length) lines.push('  parents: ' + def.parents.map(quoteName).join(' '));
  if (def.exclude && def.exclude.length) lines.push('  exclude: ' + def.exclude.map(quoteName).join(' '));
  if (def.attrs && def.attrs.length) lines.push('  attributes: ' + def.attrs.map(quoteName).join(' '));
  out(file, lines.join('\n'));
}

const banner = sources => [
  `# Generated once by tools/config-seed/generate.mjs from ${sources} (see THIRD_PARTY.md);`,
  '# edited by hand since.',
];

// ---- current HTML elements
const h5File = 'html5/elements.cfgsrc';
const h5AttrFile = 'html5/attributes.cfgsrc';
for (const l of [...banner(`html-validate ${pkgVersion('html-validate')}, @webref/elements ${pkgVersion('@webref/elements')} and html-element-attributes ${pkgVersion('html-element-attributes')}`),
  '# The elements of current HTML. Placement: "parents" are the elements one of which must be an',
  '# open ancestor, "exclude" the open ancestors that keep the element out; the innermost decides.',
  '# Transparent elements (a, ins, del, map, canvas, slot, noscript, object, audio, video) are in',
  '# neither list: the element around them decides. "# content:" lines name the content rules the',
  '# lists cannot say.', '', 'defaults', `  category: ${H5}`, '']) out(h5File, l);
for (const l of [...banner(`html-validate ${pkgVersion('html-validate')}, html-element-attributes ${pkgVersion('html-element-attributes')}, html-event-attributes ${pkgVersion('html-event-attributes')} and aria-query ${pkgVersion('aria-query')}`),
  '# The attributes of current HTML: the global, event-handler and ARIA attributes as groups, the',
  `# others per element. Attributes current HTML made obsolete are defined in "${OBSOLETE_ATTRS}", which`,
  '# no version switches on, so that their use is reported as not valid here.', '', 'defaults', `  category: ${H5}`, '']) out(h5AttrFile, l);

const groupGlobal = '(global attributes)', groupEvents = '(event handlers)', groupAria = '(aria attributes)';
out(h5AttrFile, `group "${groupGlobal}"\n  members: ${globalNames.join(' ')}\ngroup "${groupEvents}"\n  members: ${eventNames.join(' ')}\ngroup "${groupAria}"\n  members: role ${ariaNames.join(' ')}\n`);
for (const a of globalNames) writeAttribute(h5AttrFile, a, null, html5Values('*', a, meta('*').attributes[a]));
for (const a of eventNames) writeAttribute(h5AttrFile, a, null, T.js);
writeAttribute(h5AttrFile, 'role', null, T.nonEmpty);
for (const a of ariaNames) writeAttribute(h5AttrFile, a, null, ariaValues(a));

const h5ElementAttrs = new Map();
let h5AttrCount = globalNames.length + eventNames.length + 1 + ariaNames.length;
for (const e of html5Names) {
  const definitions = meta(e).attributes || {};
  const names = sortNames([...(hea[e] || []), ...Object.keys(definitions)].filter(a => !/[*:]/.test(a) && !globalNames.includes(a) && !a.startsWith('on') && !a.startsWith('aria-')));
  if (['html', 'svg', 'math'].includes(e)) names.push('xmlns');
  const attrs = [];
  for (const a of names) {
    const obsolete = (definitions[a] && definitions[a].deprecated) || (html5ObsoleteExtra[e] || []).includes(a) || /^data(fld|src|formatas|pagesize)$/.test(a);
    const required = !obsolete && ((definitions[a] && definitions[a].required === true && !notRequired.has(`${e} ${a}`)) || alsoRequired.includes(`${e} ${a}`));
    writeAttribute(h5AttrFile, `${a}@${e}`, obsolete ? OBSOLETE_ATTRS : null, html5Values(e, a, definitions[a]),
      { required, recommended: recommended.includes(`${e} ${a}`) });
    attrs.push(a);
    if (!obsolete) h5AttrCount++;
  }
  h5ElementAttrs.set(e, attrs);
}

const expectsAttributes = new Set(['button', 'iframe', 'input', 'object']);
let h5ElementCount = 0;
for (const e of html5Names) {
  const { parents, exclude } = html5Placement(e);
  const foreignRoot = e === 'svg' || e === 'math';
  writeElement(h5File, {
    key: e, name: e, parents, exclude, notes: contentNotes.get(e), expectsAttributes: expectsAttributes.has(e),
    attrs: [groupGlobal, groupEvents, groupAria, ...h5ElementAttrs.get(e)],
  });
  h5ElementCount++;
  void foreignRoot;
}
// Second definitions for metadata used in the body.
const flowParents = html5Placement('div').parents, phrasingParents = html5Placement('span').parents;
writeAttribute(h5AttrFile, 'itemprop@meta-body', null, T.tokens, { required: true });
writeAttribute(h5AttrFile, 'content@meta-body', null, T.cdata, { required: true });
writeElement(h5File, { key: 'meta-body', name: 'meta', parents: phrasingParents, exclude: html5Placement('span').exclude,
  notes: ['microdata in the body: itemprop and content are required'], attrs: [groupGlobal, groupEvents, groupAria, 'itemprop', 'content'] });
writeElement(h5File, { key: 'link-body', name: 'link', parents: phrasingParents, exclude: html5Placement('span').exclude,
  notes: ['a link in the body (rel keywords allowed there, or itemprop)'], attrs: [groupGlobal, groupEvents, groupAria, ...h5ElementAttrs.get('link').map(a => `${a}@link`)] });

// Every unknown element with a valid custom element name is placed by this definition.
writeElement(h5File, { key: 'qor-unknown-custom-element', name: 'qor-unknown-custom-element', parents: phrasingParents,
  exclude: html5Placement('span').exclude, notes: ['stands for every unknown element with a valid custom element name'],
  attrs: [groupGlobal, groupEvents, groupAria, '(ignore unknown)'] });

// ---------------------------------------------------------------------------------------------
// Older versions, from their document type definitions.

const dtds = new Map();
for (const v of legacyVersions) dtds.set(v.code, new Dtd({ xml: v.xml, catalog }).load(v.file));

// Curated: the value syntax of the entities the definitions name their attribute types by.
const dtdHintTypes = {
  URI: T.url, URL: T.url, UriList: T.nonEmpty, URIs: T.nonEmpty, Text: T.cdata, Script: ['(JavaScript code)'], StyleSheet: T.cdata,
  Character: ['(single character)'], Charset: T.nonEmpty, Charsets: T.nonEmpty, ContentTypes: T.nonEmpty, LinkTypes: T.cdata,
  Datetime: T.nonEmpty, FrameTarget: T.nonEmpty, Coords: T.nonEmpty, MultiLengths: T.nonEmpty, FPI: T.nonEmpty, Types: T.nonEmpty,
  ContentType: T.mime, MediaDesc: T.media, LanguageCode: ['(alphanum string)', '(null string)'], Number: ['(pos integer)', '(zero)'],
  Length: ['(pos integer)', '(zero)', '(percent)'], MultiLength: ['(pos integer)', '(zero)', '(percent)', '(relative width)'],
  Pixels: ['(pos integer)', '(zero)'], Color: ['(six digit HEX)', '(16 color names)'], OLStyle: ['=1', '=a', '=A', '=i', '=I'],
  ULStyle: ['disc', 'square', 'circle'], LIStyle: ['disc', 'square', 'circle', '=1', '=a', '=A', '=i', '=I'],
  Tabindex: ['(pos integer)', '(zero)'], SDAPREF: T.cdata,
};
const dtdKeywordTypes = {
  CDATA: T.cdata, ID: ['(alphanum string)'], IDREF: T.idref, IDREFS: T.idrefs, NAME: ['(alphanum string)'], NMTOKEN: ['(alphanum string)'],
  NAMES: T.nonEmpty, NMTOKENS: T.nonEmpty, NUMBER: ['(pos integer)', '(zero)'], NUMBERS: T.nonEmpty, ENTITY: T.nonEmpty, ENTITIES: T.nonEmpty,
};
function dtdValues(v, def) {
  if (def.fixed !== null) return ['=' + def.fixed];
  if (def.type === 'ENUM') {
    const values = def.values;
    // A one-word list named like the attribute is a switch: minimised to its name in SGML.
    if (values.length === 1 && lower(values[0]) === lower(def.name)) return v.xml ? ['=' + values[0]] : [lower(values[0]), '(no value)'];
    return values.map(x => (v.xml ? '=' + x : lower(x) === x ? x : x));
  }
  for (const h of def.hints) {
    const base = h.replace(/\.datatype$/, '');
    if (dtdHintTypes[base]) return dtdHintTypes[base];
  }
  return dtdKeywordTypes[def.type] || T.cdata;
}

// Per version: elements with parents, exclusions and attributes.
const legacy = new Map(); // code -> Map(name -> {parents, exclude, attrs:[{name, values, required}], notes})
for (const v of legacyVersions) {
  const d = dtds.get(v.code);
  const names = [...d.elements.keys()];
  const containers = names.filter(n => { const e = d.elements.get(n); return !e.empty && !e.cdata; });
  const includedBy = new Map(), excludedBy = new Map();
  for (const p of names) {
    const e = d.elements.get(p);
    for (const c of e.inclusions) { if (!includedBy.has(c)) includedBy.set(c, []); includedBy.get(c).push(p); }
    for (const c of e.exclusions) { if (!excludedBy.has(c)) excludedBy.set(c, []); excludedBy.get(c).push(p); }
  }
  const map = new Map();
  for (const n of names) {
    let parents = names.filter(p => d.elements.get(p).children.includes(n));
    const inc = includedBy.get(n) || [];
    parents.push(...inc);
    const exBy = excludedBy.get(n) || [];
    parents = parents.filter(p => !exBy.includes(p));
    let exclude = inc.length ? [] : containers.filter(p => !parents.includes(p));
    exclude.push(...exBy);
    if (n === 'html') { parents = ['(first tag)']; exclude = ['html']; }
    const notes = [];
    const e = d.elements.get(n);
    if (e.exclusions.length) notes.push(`no ${e.exclusions.map(x => '<' + x + '>').join(', ')} descendant at any depth (the lists catch it only without an allowed element between)`);
    if (e.inclusions.length) notes.push(`${e.inclusions.map(x => '<' + x + '>').join(', ')} allowed at any depth inside`);
    if (e.model && (/[,&]/.test(e.model) || /\)\+$/.test(e.model))) notes.push(`content model ${e.model}`);
    const attrs = [];
    for (const def of d.attlists.get(n) || []) {
      if (def.name.includes(':') && !['xml:lang', 'xml:space'].includes(def.name)) continue;
      attrs.push({ name: def.name, values: dtdValues(v, def), required: def.required });
    }
    map.set(n, { parents: orderParents(parents), exclude: sortNames(exclude), attrs, notes, startOmit: e.startOmit });
  }
  legacy.set(v.code, map);
}

// Every element of an older version that current HTML lacks is one of those.
for (const map of legacy.values()) for (const n of map.keys()) if (!html5Set.has(n)) obsoleteNames.add(n);

// Elements every version keeps active for their version advice: one definition each.
const obsoleteFile = 'html5/obsolete.cfgsrc';
for (const l of [...banner(`@webref/elements ${pkgVersion('@webref/elements')}, html-validate ${pkgVersion('html-validate')}, html-element-attributes ${pkgVersion('html-element-attributes')} and the definitions of the older versions (sgml-data, w3c-sgml-lib)`),
  '# Elements that current HTML made obsolete, withdrew or never had. Their definitions stay active in',
  '# every version (the category is in each): the advice on obsolete and presentational elements and',
  '# on strict DOCTYPEs is given by their start programs, which an element switched off by the',
  '# DOCTYPE would silence. Attributes: those of every version that had the element.', '', 'defaults', `  category: ${OBSOLETE}`, '']) out(obsoleteFile, l);
const obsoleteParents = { frame: ['frameset'], frameset: ['html', 'frameset', 'noframes'], param: ['object', 'applet'], rb: ['ruby', 'rbc'],
  rtc: ['ruby'], rbc: ['ruby'], nextid: ['head'] };
let obsoleteCount = 0;
for (const e of sortNames([...obsoleteNames])) {
  const attrs = new Map();
  for (const a of hea[e] || []) attrs.set(a, new Set(T.cdata));
  for (const v of legacyVersions) {
    const def = legacy.get(v.code).get(e);
    if (!def) continue;
    for (const a of def.attrs) {
      if (!attrs.has(a.name) || attrs.get(a.name).has('(ignore value)')) attrs.set(a.name, new Set());
      for (const x of a.values) attrs.get(a.name).add(x.startsWith('=') && !/^=[0-9aAiI]$/.test(x) ? x.slice(1) : x);
    }
  }
  const list = [];
  for (const [a, values] of [...attrs].sort()) {
    if (a.includes(':') && a !== 'xml:lang') continue;
    let vals = [...values];
    if (vals.includes('(ignore value)')) vals = T.cdata;
    writeAttribute(obsoleteFile, `${a}@${e}`, null, vals);
    list.push(a);
  }
  writeElement(obsoleteFile, { key: e, name: e, parents: obsoleteParents[e] || ['(everywhere)'], attrs: [...list] });
  obsoleteCount++;
}

// Group the definitions of each element by identical content over the versions.
const signature = def => JSON.stringify([def.parents, def.exclude, def.attrs.map(a => [a.name, a.values, a.required])]);
const legacyCategories = new Map(); // codes (space-joined) -> {name, id, defs: []}
for (const name of sortNames(legacyVersions.flatMap(v => [...legacy.get(v.code).keys()]))) {
  if (obsoleteNames.has(name)) continue;
  const groups = new Map();
  for (const v of legacyVersions) {
    const def = legacy.get(v.code).get(name);
    if (!def) continue;
    const sig = signature(def);
    if (!groups.has(sig)) groups.set(sig, { codes: [], def });
    groups.get(sig).codes.push(v.code);
  }
  for (const { codes, def } of groups.values()) {
    const set = codes.join(' ');
    if (!legacyCategories.has(set)) legacyCategories.set(set, { codes, defs: [] });
    legacyCategories.get(set).defs.push({ name, def });
  }
}
if (!legacyCategories.has(CAT17_SET)) legacyCategories.set(CAT17_SET, { codes: CAT17_SET.split(' '), defs: [] });

// Category ids: 8 current HTML, 17 the HTML 4.01 set; the others avoid the ids the attribute
// suggestions single out.
const categoryIds = new Map([[H5, 8], [OBSOLETE, 47], [OBSOLETE_ATTRS, 48], [SVG, 50], [MATHML, 52]]);
let nextId = 100;
const order = legacyVersions.map(v => v.code);
const setKey = codes => codes.map(c => order.indexOf(c));
const sortedSets = [...legacyCategories.keys()].sort((a, b) => {
  const x = setKey(a.split(' ')), y = setKey(b.split(' '));
  return x[0] - y[0] || y.length - x.length || String(x).localeCompare(String(y));
});
for (const set of sortedSets) {
  const c = legacyCategories.get(set);
  c.name = legacyCategoryName(c.codes);
  c.id = set === CAT17_SET ? 17 : nextId++;
  c.code = c.codes.join('');
  categoryIds.set(c.name, c.id);
}

const legacyCounts = new Map(legacyVersions.map(v => [v.code, { elements: 0, attributes: 0 }]));
for (const set of sortedSets) {
  const c = legacyCategories.get(set);
  const file = `legacy/${c.code}.cfgsrc`;
  for (const l of [...banner('the document type definitions of sgml-data and w3c-sgml-lib'),
    `# The definitions shared by ${c.codes.map(x => legacyVersions.find(v => v.code === x).label).join(', ')}.`,
    '', 'defaults', `  category: ${c.name}`, '']) out(file, l);
  // Attribute definitions shared by the elements of this category.
  const attrKeys = new Map();
  for (const { name, def } of c.defs) {
    const keys = [];
    for (const a of def.attrs) {
      const sig = JSON.stringify([a.name, a.values, a.required]);
      if (!attrKeys.has(sig)) {
        let key = `${a.name}@~${c.code}`;
        let n = 2;
        while ([...attrKeys.values()].includes(key)) key = `${a.name}@~${c.code}~${n++}`;
        attrKeys.set(sig, key);
        writeAttribute(file, key, null, a.values, { required: a.required });
      }
      keys.push(attrKeys.get(sig));
    }
    writeElement(file, { key: `${name}/${c.code}`, name, parents: def.parents, exclude: def.exclude, notes: def.notes, attrs: keys,
      expectsAttributes: expectsAttributes.has(name) });
    for (const code of c.codes) {
      legacyCounts.get(code).elements++;
      legacyCounts.get(code).attributes += keys.length;
    }
  }
  if (c.defs.length === 0) out(file, '# No definitions: the category marks the HTML 4.01 and XHTML 1.0 documents.');
}

// ---------------------------------------------------------------------------------------------
// SVG and MathML.

const svg2Names = new Set(['SVG2', 'svg-animations', 'filter-effects-1', 'css-masking-1'].flatMap(f => webref(f).map(e => e.name)));
// SVG 1.1 elements that SVG 2 dropped but documents still carry.
const svg11Names = new Set(['altGlyph', 'altGlyphDef', 'altGlyphItem', 'animateColor', 'color-profile', 'cursor', 'font', 'font-face',
  'font-face-format', 'font-face-name', 'font-face-src', 'font-face-uri', 'glyph', 'glyphRef', 'hkern', 'missing-glyph', 'tref', 'vkern']);
const svgFile = 'svg-mathml/svg.cfgsrc';
for (const l of [...banner(`svg-tag-names ${pkgVersion('svg-tag-names')}, svg-element-attributes ${pkgVersion('svg-element-attributes')} and @webref/elements ${pkgVersion('@webref/elements')}`),
  '# SVG inside HTML: the elements of SVG 2 below <svg> (at any depth) with their attributes, and the',
  '# elements of SVG 1.1 that SVG 2 dropped (fonts, glyphs, kerning, tref, animateColor, cursor,',
  '# color-profile), which documents still carry. SVG Tiny\'s own elements are not defined: they are',
  '# unknown here.', '',
  'defaults', `  category: ${SVG}`, '']) out(svgFile, l);
const svgAttrNames = new Set();
const svgGlobal = [...svgElementAttributes['*'], 'href', 'lang', 'tabindex', 'autofocus', 'nonce'];
let svgCount = 0;
for (const e of [...svgTagNames].sort()) {
  if (e === 'svg') continue;
  const names = sortNames([...(svgElementAttributes[e] || []), ...svgGlobal].filter(a => !a.includes(':')));
  if ((svgElementAttributes[e] || []).includes('xlink:href')) names.push('href');
  for (const a of names) svgAttrNames.add(a);
  if (!svg2Names.has(e) && !svg11Names.has(e)) continue;
  out(svgFile, [`element ${e} key=${e}/svg`, `  end-tag: ${endTagOf(lower(e))}`,
    ...(rawText.has(lower(e)) ? ['  raw-text: yes'] : []), '  parents: svg',
    `  attributes: ${[groupEvents, groupAria, ...sortNames(names).map(a => `${a}@~svg`)].map(quoteName).join(' ')}`].join('\n'));
  svgCount++;
}
for (const a of [...svgAttrNames].sort()) writeAttribute(svgFile, `${a}@~svg`, null, T.cdata);

const mathFile = 'svg-mathml/mathml.cfgsrc';
for (const l of [...banner(`mathml-tag-names ${pkgVersion('mathml-tag-names')}`),
  '# MathML inside HTML: the elements below <math> (at any depth). The packages list no MathML',
  '# attributes, so any attribute is accepted on them.', '', 'defaults', `  category: ${MATHML}`, '']) out(mathFile, l);
let mathCount = 0;
for (const e of [...mathmlTagNames].sort()) {
  if (e === 'math') continue;
  out(mathFile, [`element ${e} key=${e}/math`, `  end-tag: ${endTagOf(lower(e))}`, ...(rawText.has(lower(e)) ? ['  raw-text: yes'] : []),
    '  parents: math', '  attributes: "(ignore unknown)"'].join('\n'));
  mathCount++;
}

// ---------------------------------------------------------------------------------------------
// Categories and versions.

const catFile = 'categories.cfgsrc';
for (const l of [
  '# Categories of definitions, and the versions of HTML that switch them on together. The built-in',
  '# "(all)" (always active) and "(undefined)" exist in every configuration. The engine looks some',
  '# categories up by id or by name:',
  '#   - id 8 is current HTML: an inactive element is then "not valid in HTML5 documents";',
  '#   - id 17 is active in HTML 4.01 and XHTML 1.0 documents (the scripting-language advice);',
  '#   - names beginning with "HTML" (and "Style Sheets") are active in HTML5 documents, so no',
  '#     category of another version begins with "HTML";',
  '#   - names containing "HTML" or "SVG" tell HTML elements from SVG ones.',
  '# Ids 2, 3, 4, 6, 7, 9, 10, 13, 16, 18, 25, 28, 31, 36, 38 to 41 and 44 to 46 are singled out by',
  '# the attribute suggestions and are not used.',
  '# The file enables the categories of current HTML, which documents without a DOCTYPE use too; the',
  '# load programs switch to the categories of a document\'s version.',
  '# Generated once by tools/config-seed/generate.mjs; edited by hand since.', '']) out(catFile, l);
const enabled = new Set([H5, OBSOLETE, SVG, MATHML]);
for (const [name, id] of [...categoryIds].sort((a, b) => a[1] - b[1])) {
  if (name === OBSOLETE_ATTRS) out(catFile, '# Attributes of current elements that current HTML made obsolete: reported as not valid.');
  out(catFile, `category ${quoteName(name)} id=${id}\n  enabled: ${enabled.has(name) ? 'yes' : 'no'}`);
}
out(catFile, '');
out(catFile, `# Current HTML, and documents without a DOCTYPE.\nversion HTML5\n  categories: ${[H5, OBSOLETE, SVG, MATHML].map(quoteName).join(' ')}`);
for (const v of legacyVersions) {
  const cats = [OBSOLETE, ...sortedSets.filter(s => s.split(' ').includes(v.code)).map(s => legacyCategories.get(s).name)];
  out(catFile, `version ${quoteName(v.label)}\n  categories: ${cats.map(quoteName).join(' ')}`);
}

// ---------------------------------------------------------------------------------------------
// Write.

for (const [file, lines] of attrBlocks) for (const l of lines) out(file, l);
for (const [file, lines] of files) {
  const target = path.join(outDir, file);
  fs.mkdirSync(path.dirname(target), { recursive: true });
  fs.writeFileSync(target, lines.join('\n').replace(/\n*$/, '\n'));
}
const report = {
  HTML5: { elements: h5ElementCount, attributes: h5AttrCount },
  obsolete: obsoleteCount, svg: svgCount, mathml: mathCount,
  legacy: Object.fromEntries([...legacyCounts].map(([c, n]) => [legacyVersions.find(v => v.code === c).label, n])),
  categories: categoryIds.size,
};
console.log(JSON.stringify(report, null, 1));
