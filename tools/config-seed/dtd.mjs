// A reader for the SGML and XML document type definitions of the older HTML versions: parameter
// entities (internal and, through a catalogue, external), marked sections, comments, element
// declarations with their content models, inclusions and exclusions, and attribute lists with
// their declared types. It keeps what the configuration needs, not a full SGML parser.
import fs from 'node:fs';
import path from 'node:path';

// The catalogues map public identifiers to files.
export function readCatalogs(files) {
  const map = new Map();
  for (const file of files) {
    const text = fs.readFileSync(file, 'latin1');
    const dir = path.dirname(file);
    if (file.endsWith('.xml')) {
      for (const m of text.matchAll(/<public\s+publicId="([^"]+)"\s+uri="([^"]+)"/g)) map.set(m[1], path.join(dir, m[2]));
    } else {
      for (const m of text.matchAll(/^PUBLIC\s+"([^"]+)"\s+(\S+)/gm)) map.set(m[1], path.join(dir, m[2]));
    }
  }
  return map;
}

const nameStart = /[A-Za-z#_]/;
const nameChar = /[A-Za-z0-9._:#-]/;

export class Dtd {
  constructor({ xml, catalog }) {
    this.xml = xml;
    this.catalog = catalog;
    this.entities = new Map(); // parameter entities: name -> {text} or {file}
    this.elements = new Map(); // lower-case name -> declaration
    this.attlists = new Map(); // lower-case element name -> [attribute]
    this.depth = 0;
  }

  load(file) {
    this.run(fs.readFileSync(file, 'latin1'), file);
    return this;
  }

  norm(name) {
    return this.xml ? name : name.toLowerCase();
  }

  entityText(name) {
    const e = this.entities.get(name);
    if (!e) return null;
    if (e.text !== undefined) return e.text;
    if (e.file) return fs.readFileSync(e.file, 'latin1');
    return '';
  }

  // Replaces every parameter-entity reference, repeatedly.
  expand(text) {
    for (let round = 0; round < 40; round++) {
      let changed = false;
      text = text.replace(/%([A-Za-z][A-Za-z0-9._-]*);?/g, (all, name) => {
        const t = this.entityText(name);
        if (t === null) return all;
        changed = true;
        return ' ' + t + ' ';
      });
      if (!changed) return text;
    }
    throw new Error('parameter entities nest too deep');
  }

  // Removes the "-- ... --" comments inside an SGML declaration (quoted texts are kept).
  stripComments(text) {
    let out = '';
    for (let i = 0; i < text.length; ) {
      const c = text[i];
      if (c === '"' || c === "'") {
        const j = text.indexOf(c, i + 1);
        const end = j < 0 ? text.length : j + 1;
        out += text.slice(i, end);
        i = end;
      } else if (c === '-' && text[i + 1] === '-' && !this.xml) {
        const j = text.indexOf('--', i + 2);
        i = j < 0 ? text.length : j + 2;
        out += ' ';
      } else {
        out += c;
        i++;
      }
    }
    return out;
  }

  run(text, file) {
    if (++this.depth > 40) throw new Error('entities nest too deep in ' + file);
    let i = 0;
    while (i < text.length) {
      if (text.startsWith('<!--', i) && this.xml) {
        const j = text.indexOf('-->', i + 4);
        i = j < 0 ? text.length : j + 3;
      } else if (text.startsWith('<![', i)) {
        const open = text.indexOf('[', i + 3);
        const status = this.expand(this.stripComments(text.slice(i + 3, open))).trim().split(/\s+/);
        const ignore = status.includes('IGNORE');
        if (ignore) {
          // Skip to the matching "]]>", counting nested marked sections.
          let depth = 1, k = open + 1;
          while (k < text.length && depth > 0) {
            if (text.startsWith('<![', k)) { depth++; k += 3; }
            else if (text.startsWith(']]>', k)) { depth--; k += 3; }
            else k++;
          }
          i = k;
        } else {
          i = open + 1;
        }
      } else if (text.startsWith(']]>', i)) {
        i += 3;
      } else if (text.startsWith('<!', i)) {
        // A declaration up to its ">", past quoted texts and SGML comments.
        let k = i + 2;
        while (k < text.length && text[k] !== '>') {
          if (text[k] === '"' || text[k] === "'") {
            const j = text.indexOf(text[k], k + 1);
            k = j < 0 ? text.length : j + 1;
          } else if (!this.xml && text[k] === '-' && text[k + 1] === '-') {
            const j = text.indexOf('--', k + 2);
            k = j < 0 ? text.length : j + 2;
          } else k++;
        }
        this.declaration(text.slice(i + 2, k));
        i = k + 1;
      } else if (text[i] === '%' && /[A-Za-z]/.test(text[i + 1] || '')) {
        const m = /^%([A-Za-z][A-Za-z0-9._-]*);?/.exec(text.slice(i));
        const t = this.entityText(m[1]);
        if (t !== null) this.run(t, m[1]);
        i += m[0].length;
      } else {
        i++;
      }
    }
    this.depth--;
  }

  declaration(raw) {
    const body = this.stripComments(raw).trim();
    const kw = /^([A-Za-z]+)/.exec(body);
    if (!kw) return;
    const rest = body.slice(kw[1].length);
    switch (kw[1].toUpperCase()) {
      case 'ENTITY': return this.entityDeclaration(rest);
      case 'ELEMENT': return this.elementDeclaration(this.expand(rest));
      case 'ATTLIST': return this.attlistDeclaration(rest);
    }
  }

  entityDeclaration(rest) {
    const m = /^\s*%\s+([A-Za-z][A-Za-z0-9._-]*)\s+([\s\S]*)$/.exec(rest);
    if (!m) return; // general entities (characters) are not needed
    const [, name, def] = m;
    if (this.entities.has(name)) return; // the first declaration counts
    let q = /^(?:CDATA\s+)?(["'])([\s\S]*?)\1/.exec(def);
    if (q) { this.entities.set(name, { text: q[2] }); return; }
    q = /^PUBLIC\s+(["'])([\s\S]*?)\1(?:\s+(["'])([\s\S]*?)\3)?/.exec(def) || /^SYSTEM\s+(["'])([\s\S]*?)\1/.exec(def);
    if (q) {
      const file = this.catalog.get(q[2]);
      this.entities.set(name, file ? { file } : { text: '' });
    }
  }

  // Expands the references that form part of a name ("xmlns:%XSI.prefix;"), which cannot be
  // tokens of their own.
  glue(text) {
    for (let round = 0; round < 40; round++) {
      const next = text.replace(/([A-Za-z0-9._:-])%([A-Za-z][A-Za-z0-9._-]*);|%([A-Za-z][A-Za-z0-9._-]*);(?=[A-Za-z0-9._:-])/g,
        (all, before, a, b) => {
          const t = this.entityText(a || b);
          return t === null ? all : (before || '') + t.trim();
        });
      if (next === text) return text;
      text = next;
    }
    return text;
  }

  tokens(text) {
    text = this.glue(text);
    const out = [];
    for (let i = 0; i < text.length; ) {
      const c = text[i];
      if (/\s/.test(c)) { i++; continue; }
      if (c === '"' || c === "'") {
        const j = text.indexOf(c, i + 1);
        out.push({ literal: text.slice(i + 1, j) });
        i = j + 1;
      } else if (nameStart.test(c)) {
        let j = i + 1;
        while (j < text.length && nameChar.test(text[j])) j++;
        out.push(text.slice(i, j));
        i = j;
      } else if (c === '%') {
        const m = /^%([A-Za-z][A-Za-z0-9._-]*);?/.exec(text.slice(i));
        out.push({ ref: m[1] });
        i += m[0].length;
      } else if (/[0-9]/.test(c)) {
        let j = i + 1;
        while (j < text.length && nameChar.test(text[j])) j++;
        out.push(text.slice(i, j));
        i = j;
      } else {
        out.push(c);
        i++;
      }
    }
    return out;
  }

  // A parenthesised group from position p: the names in it (flattened) and where it ends.
  group(tokens, p) {
    const names = [];
    let depth = 0, k = p;
    for (; k < tokens.length; k++) {
      const t = tokens[k];
      if (t === '(') depth++;
      else if (t === ')') { if (--depth === 0) { k++; break; } }
      else if (typeof t === 'string' && nameStart.test(t[0])) names.push(t);
    }
    while (k < tokens.length && ['?', '*', '+'].includes(tokens[k]) && !(tokens[k] === '+' && tokens[k + 1] === '(')) k++;
    return { names, end: k };
  }

  elementDeclaration(text) {
    const t = this.tokens(text);
    let p = 0, names;
    if (t[0] === '(') { const g = this.group(t, 0); names = g.names; p = g.end; }
    else names = [t[p++]];
    let startOmit = false, endOmit = false;
    if (!this.xml && (t[p] === '-' || t[p] === 'O')) {
      startOmit = t[p] === 'O';
      endOmit = t[p + 1] === 'O';
      p += 2;
    }
    const decl = { startOmit, endOmit, empty: false, cdata: false, any: false, children: [], pcdata: false, inclusions: [], exclusions: [], model: '' };
    const kw = t[p];
    if (kw === 'EMPTY') { decl.empty = true; p++; }
    else if (kw === 'CDATA' || kw === 'RCDATA') { decl.cdata = kw; p++; }
    else if (kw === 'ANY') { decl.any = true; p++; }
    else if (t[p] === '(') {
      const g = this.group(t, p);
      decl.model = t.slice(p, g.end).join('');
      for (const n of g.names) {
        if (n === '#PCDATA') decl.pcdata = true;
        else decl.children.push(this.norm(n));
      }
      p = g.end;
    }
    while (p < t.length) {
      if ((t[p] === '-' || t[p] === '+') && t[p + 1] === '(') {
        const g = this.group(t, p + 1);
        (t[p] === '-' ? decl.exclusions : decl.inclusions).push(...g.names.map(n => this.norm(n)));
        p = g.end;
      } else p++;
    }
    for (const n of names) this.elements.set(this.norm(n), decl);
  }

  // Attribute definitions keep the entities that named their type (%URI; and the like), which
  // say more than the CDATA they stand for: each token carries the entities it came through.
  attlistDeclaration(rest) {
    const raw = this.tokens(rest);
    let p = 0;
    let head = [];
    if (raw[0] === '(') {
      for (let depth = 0; p < raw.length; p++) {
        head.push(raw[p]);
        if (raw[p] === '(') depth++;
        else if (raw[p] === ')' && --depth === 0) { p++; break; }
      }
    } else head = [raw[p++]];
    const headText = head.map(h => (h && h.ref ? '%' + h.ref + ';' : typeof h === 'string' ? h : '')).join(' ');
    const elementNames = this.tokens(this.expand(headText)).filter(x => typeof x === 'string' && nameStart.test(x[0]));
    const flat = [];
    const splice = (list, hints) => {
      if (hints.length > 40) throw new Error('entities nest too deep');
      for (const tok of list) {
        if (tok && tok.ref) {
          const text = this.entityText(tok.ref);
          if (text !== null) splice(this.tokens(this.stripComments(text)), [...hints, tok.ref]);
        } else flat.push({ tok, hints });
      }
    };
    splice(raw.slice(p), []);
    const defs = [];
    let k = 0;
    while (k < flat.length) {
      const nameTok = flat[k].tok;
      if (typeof nameTok !== 'string' || !nameStart.test(nameTok[0])) { k++; continue; }
      k++;
      if (k >= flat.length) break;
      let type, values = null;
      const hints = flat[k].hints;
      if (flat[k].tok === '(') {
        values = [];
        for (let depth = 0; k < flat.length; k++) {
          const tk = flat[k].tok;
          if (tk === '(') depth++;
          else if (tk === ')') { if (--depth === 0) { k++; break; } }
          else if (typeof tk === 'string' && tk !== '|' && tk !== ',') values.push(tk);
        }
        type = 'ENUM';
      } else {
        type = String(flat[k].tok).toUpperCase();
        k++;
        if (type === 'NOTATION' && flat[k] && flat[k].tok === '(') { while (k < flat.length && flat[k].tok !== ')') k++; k++; }
      }
      let required = false, fixed = null, dflt = null;
      const dt = flat[k] && flat[k].tok;
      if (typeof dt === 'string' && dt.startsWith('#')) {
        const word = dt.toUpperCase();
        k++;
        if (word === '#REQUIRED') required = true;
        else if (word === '#FIXED') {
          const v = flat[k] && flat[k].tok;
          fixed = v && v.literal !== undefined ? this.expand(v.literal).trim() : String(v);
          k++;
        }
      } else if (dt && dt.literal !== undefined) { dflt = dt.literal; k++; }
      else if (typeof dt === 'string') { dflt = dt; k++; }
      defs.push({ name: this.xml ? nameTok : nameTok.toLowerCase(), type, values, hints: [...hints].reverse(), required, fixed, dflt });
    }
    for (const el of elementNames) {
      const key = this.norm(el);
      if (!this.attlists.has(key)) this.attlists.set(key, []);
      const list = this.attlists.get(key);
      for (const d of defs) if (!list.some(x => x.name === d.name)) list.push(d);
    }
  }
}
