#!/usr/bin/env python3
"""Writes data/css/content/generated.csscontent, the grammars, standard titles, descriptions
and notes of the CSS database rows, and data/css/content/report.txt, which row carries which text.
The build never runs this; rerun it by hand for new package versions:

    npm install --prefix /tmp/csscontent mdn-data @webref/css
    python3 tools/csscontent/generate.py /tmp/csscontent/node_modules data/css/content

It reads only the npm packages mdn-data (syntaxes, the named parts they use) and @webref/css
(where each feature is defined), and beside them the project's own files in the same folder:
texts.tsv (every row of the database with its marks, description and note), grammars.tsv
(grammars neither package has, second grammars and grammars given verbatim) and
standard-titles.tsv (the title of each standard, by the short name of its address).
"""
import json
import os
import re
import sys

# The figures of the database the generated content must reproduce.
EXPECTED = {
    'property rows': 696,
    'function rows': 165,
    'property rows with one grammar': 607,
    'property rows with two grammars': 10,
    'property rows without a grammar': 79,
    'property rows described': 563,
    'property rows with a first text': 584,
    'property rows with a second text': 52,
    'function rows described': 113,
    'function rows with a first text': 127,
    'function rows with a second text': 11,
    'function rows with two grammars': 5,
    'function first grammars beginning with the name': 139,
    'function first grammars beginning with ":"': 16,
    'function first grammars beginning with "::"': 10,
    'property standard titles': 97,
    'property grammar entries without a standard title': 15,
    'function grammar entries with a standard title': 57,
}
TWO_GRAMMAR_PROPERTIES = {'align-content', 'align-items', 'align-self', 'background-blend-mode',
                          'container-type', 'display', 'font-size-adjust', 'justify-content',
                          'text-combine-upright', 'writing-mode'}
TWO_GRAMMAR_FUNCTIONS = {'cross-fade', 'scale', 'scaleX', 'scaleY', 'url'}
MARKS = {'S', 'E', 'O', 'A', 'P', 'PC', 'PE'}
KINDS = {'property', 'descriptor', 'function'}
NONE = '-'
# What follows a definition that uses named parts.
WHERE_PARTS = r', where <[^>]+> = "[^"]*"(, (and )?<[^>]+> = "[^"]*")*'


def fail(message):
    sys.exit('generate.py: ' + message)


def package_version(modules, name):
    with open(os.path.join(modules, name, 'package.json'), encoding='utf-8') as f:
        return json.load(f)['version']


# A syntax as one line: the packages break a few long ones over lines.
def one_line(syntax):
    return None if syntax is None else ' '.join(syntax.split())


def load_json(path):
    with open(path, encoding='utf-8') as f:
        return json.load(f)


# "\t" stands for a tab and "\\" for a backslash; any other backslash is refused.
def unescape(field):
    out, i = [], 0
    while i < len(field):
        c = field[i]
        if c == '\\':
            nxt = field[i + 1] if i + 1 < len(field) else ''
            if nxt not in ('t', '\\'):
                fail('a backslash is \\t or \\\\ in %r' % field)
            out.append('\t' if nxt == 't' else '\\')
            i += 2
            continue
        out.append(c)
        i += 1
    return ''.join(out)


def read_table(path, columns):
    rows = []
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if not line or line.startswith('#'):
                continue
            fields = line.split('\t')
            if len(fields) != columns:
                fail('%s:%d: %d tab-separated fields expected, %d found'
                     % (path, number, columns, len(fields)))
            rows.append(([unescape(x) for x in fields], '%s:%d' % (path, number)))
    return rows


def row_key(kind, name, at_rule):
    return (kind, name, at_rule)


def read_rows(path):
    rows, seen = [], set()
    for (kind, name, at_rule, marks, description, note), place in read_table(path, 6):
        if kind not in KINDS:
            fail('%s: unknown kind %r' % (place, kind))
        if (kind == 'descriptor') != (at_rule != NONE) and not (kind == 'function' and at_rule == '@supports'):
            fail('%s: a descriptor names its at-rule, any other row "-"' % place)
        mark_list = [] if marks == NONE else marks.split(',')
        if not set(mark_list) <= MARKS:
            fail('%s: unknown mark in %r' % (place, marks))
        key = row_key(kind, name, at_rule)
        if key in seen:
            fail('%s: row given twice' % place)
        seen.add(key)
        rows.append({'kind': kind, 'name': name, 'at': at_rule, 'marks': set(mark_list),
                     'description': '' if description == NONE else description,
                     'note': '' if note == NONE else note, 'place': place, 'grammars': []})
    return rows


def standard_short_name(href):
    m = re.match(r'https://([^/]+)/([^#]*)', href)
    if not m:
        fail('unexpected address %r' % href)
    host, path = m.group(1), [p for p in m.group(2).split('/') if p]
    if host in ('drafts.csswg.org', 'drafts.css-houdini.org', 'drafts.fxtf.org'):
        return path[0]
    if host == 'svgwg.org':
        return path[1] if path and path[0] == 'specs' else path[0]
    if host.endswith('.github.io'):
        if path and path[0] == 'svgwg':
            return path[1]
        return path[0]
    if host.endswith('.spec.whatwg.org'):
        return host.split('.')[0]
    fail('no short name for %r' % href)


# The <name> references of a definition, once each, in order; a range such as [0,∞] is not part
# of the name.
def named_parts(syntax):
    names = []
    for m in re.finditer(r"<([a-zA-Z][a-zA-Z0-9-]*(?:\(\))?)(?: \[[^\]]*\])?>", syntax):
        if m.group(1) not in names:
            names.append(m.group(1))
    return names


class Sources:
    def __init__(self, modules, titles, function_standard_families):
        css = os.path.join(modules, 'mdn-data', 'css')
        self.properties = load_json(os.path.join(css, 'properties.json'))
        self.at_rules = load_json(os.path.join(css, 'at-rules.json'))
        self.functions = load_json(os.path.join(css, 'functions.json'))
        self.selectors = load_json(os.path.join(css, 'selectors.json'))
        self.syntaxes = load_json(os.path.join(css, 'syntaxes.json'))
        webref = load_json(os.path.join(modules, '@webref', 'css', 'css.json'))
        self.titles = titles
        self.function_standard_families = function_standard_families
        self.w_properties, self.w_functions, self.w_selectors, self.w_types = {}, {}, {}, {}
        for p in webref['properties']:
            if 'legacyAliasOf' not in p:
                self.w_properties.setdefault(p['name'], p)
        # A legacy name is defined where its alias is, with the alias's syntax.
        self.w_aliases = {}
        for p in webref['properties']:
            alias = p.get('legacyAliasOf')
            if alias is not None and p['name'] not in self.w_properties:
                self.w_properties[p['name']] = p
                self.w_aliases[p['name']] = alias
        for p in webref['functions']:
            self.w_functions.setdefault(p['name'], p)
        for p in webref['selectors']:
            self.w_selectors.setdefault(p['name'], p)
        # The basic value types: those CSS Values and Units defines.
        self.value_types = set()
        for p in webref['types']:
            if 'syntax' in p:
                self.w_types.setdefault(p['name'], p)
            if re.match(r'css-values-\d+$', standard_short_name(p['href'])):
                self.value_types.add(p['name'].strip('<>'))
        self.w_descriptors = {}
        for a in webref['atrules']:
            for d in a['descriptors']:
                self.w_descriptors.setdefault((a['name'], d['name']), d)

    def title(self, href):
        short = standard_short_name(href)
        if short not in self.titles:
            fail('no title in standard-titles.tsv for %r (%s)' % (short, href))
        return self.titles[short]

    def part_definition(self, name):
        entry = self.syntaxes.get(name)
        if entry is not None:
            return entry['syntax']
        entry = self.w_types.get(name)
        return entry['syntax'] if entry is not None else None

    # One level of named parts: those the definition names itself, less the basic value types,
    # which every reader of a grammar knows.
    def where(self, syntax):
        parts = []
        for name in named_parts(syntax):
            if name in self.value_types or name.endswith('()'):
                continue
            definition = self.part_definition(name)
            if definition is not None:
                parts.append('<%s> = "%s"' % (name, one_line(definition)))
        return ', where ' + ', '.join(parts) if parts else ''

    def property_grammar(self, row):
        """(grammar text, standard title) from the packages, or None."""
        name, at_rule = row['name'], row['at']
        if row['kind'] == 'property':
            syntax = self.properties.get(name, {}).get('syntax')
            defined = self.w_properties.get(name)
        else:
            syntax = self.at_rules.get(at_rule, {}).get('descriptors', {}).get(name, {}).get('syntax')
            defined = self.w_descriptors.get((at_rule, name))
        if syntax is None and defined is not None:
            syntax = defined.get('syntax')
        alias = self.w_aliases.get(name) if row['kind'] == 'property' else None
        if syntax is None and alias is not None:
            syntax = self.properties.get(alias, {}).get('syntax') or \
                self.w_properties.get(alias, {}).get('syntax')
        syntax = one_line(syntax)
        if syntax is None:
            return None
        standard = ''
        if defined is not None:
            standard = self.title(defined['href'])
        return '"%s"%s' % (syntax, self.where(syntax)), standard

    def function_grammar(self, row):
        name = row['name']
        for key, table, w_table in (('::%s()' % name, self.selectors, self.w_selectors),
                                    (':%s()' % name, self.selectors, self.w_selectors),
                                    ('%s()' % name, self.functions, self.w_functions),
                                    ('%s()' % name, self.syntaxes, self.w_types)):
            syntax = table.get(key, {}).get('syntax')
            defined = w_table.get(key)
            if syntax is None and defined is not None:
                syntax = defined.get('syntax')
            syntax = one_line(syntax)
            if syntax is None:
                continue
            standard = ''
            if defined is not None and self.is_named_function_standard(defined):
                standard = self.title(defined['href'])
            return syntax + self.where(syntax), standard
        return None

    # The function rows name their standard where it defines a family of its own: the
    # transform, shape, selector and timeline functions.
    def is_named_function_standard(self, defined):
        return standard_short_name(defined['href']) in self.function_standard_families


def read_titles(path):
    titles = {}
    for (short, title), place in read_table(path, 2):
        if short in titles:
            fail('%s: %s given twice' % (place, short))
        titles[short] = title
    return titles


def read_grammars(path, rows):
    """Grammars the project gives: 'first' replaces the generated grammar ("=" keeps it and gives
    only the standard title), 'second' adds one."""
    by_key = {row_key(r['kind'], r['name'], r['at']): r for r in rows}
    given = {}
    for (kind, name, at_rule, which, standard, grammar), place in read_table(path, 6):
        key = row_key(kind, name, at_rule)
        if key not in by_key:
            fail('%s: no such row' % place)
        if which not in ('first', 'second'):
            fail('%s: "first" or "second" expected' % place)
        if (key, which) in given:
            fail('%s: given twice' % place)
        given[(key, which)] = (grammar, '' if standard == NONE else standard)
    return given


# A description begins by saying what the row is; a descriptor may also be called a property, as
# the @page descriptor "bleed" is.
def required_words(row):
    shorthand = 'shorthand ' if 'S' in row['marks'] else ''
    words = ('This %sproperty' % shorthand,)
    if row['kind'] == 'descriptor':
        words = ('This %s %sdescriptor' % (row['at'], shorthand),) + words
    return words


def quotes_balanced(text):
    return text.count('"') % 2 == 0


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: generate.py NODE_MODULES_DIR CONTENT_DIR')
    modules, folder = sys.argv[1], sys.argv[2]
    versions = {p: package_version(modules, p) for p in ('mdn-data', '@webref/css')}
    rows = read_rows(os.path.join(folder, 'texts.tsv'))
    titles = read_titles(os.path.join(folder, 'standard-titles.tsv'))
    given = read_grammars(os.path.join(folder, 'grammars.tsv'), rows)
    with open(os.path.join(folder, 'function-standards.txt'), encoding='utf-8') as f:
        families = {l.strip() for l in f if l.strip() and not l.startswith('#')}
    sources = Sources(modules, titles, families)

    problems = []
    for row in rows:
        key = row_key(row['kind'], row['name'], row['at'])
        is_function = row['kind'] == 'function'
        if 'P' in row['marks']:
            if (key, 'first') in given or (key, 'second') in given:
                problems.append('%s: a proprietary row has no grammar' % row['place'])
            continue
        first = given.get((key, 'first'))
        origin = 'given'
        if first is not None and first[0] == '=':
            # The packages' grammar with the standard title given.
            generated = sources.function_grammar(row) if is_function else sources.property_grammar(row)
            first = (generated[0], first[1]) if generated is not None else None
            origin = 'packages, standard given'
        elif first is None:
            first = sources.function_grammar(row) if is_function else sources.property_grammar(row)
            origin = 'packages'
        if first is None:
            problems.append('%s: no grammar for %s %s' % (row['place'], row['kind'], row['name']))
            continue
        row['grammars'].append(first)
        row['origin'] = origin
        second = given.get((key, 'second'))
        if second is not None:
            row['grammars'].append(second)
        for text, _ in row['grammars']:
            if not quotes_balanced(text):
                problems.append('%s: unbalanced quotes in %r' % (row['place'], text))
            if origin != 'given' and ', where' in text and not re.fullmatch(
                    (r'[^"]*' if is_function else r'"[^"]*"') + WHERE_PARTS, text):
                problems.append('%s: irregular ", where" form: %r' % (row['place'], text))
        if row['description']:
            words = required_words(row)
            if not is_function and not row['description'].startswith(words):
                problems.append('%s: description does not begin "%s"' % (row['place'], words[0]))

    write_content(os.path.join(folder, 'generated.csscontent'), rows, versions)
    figures = count(rows)
    write_report(os.path.join(folder, 'report.txt'), rows, figures, versions, problems)
    for line in problems:
        print(line)
    for name, value in figures.items():
        if name in EXPECTED and EXPECTED[name] != value:
            print('%s: %d, expected %d' % (name, value, EXPECTED[name]))
    print('%d rows written' % len(rows))
    if problems:
        sys.exit(1)


def count(rows):
    props = [r for r in rows if r['kind'] != 'function']
    funcs = [r for r in rows if r['kind'] == 'function']
    first_text = lambda r: bool(r['description'] or r['note'])
    second_text = lambda r: bool(r['description'] and r['note'])
    f = {
        'property rows': len(props),
        'function rows': len(funcs),
        'property rows with one grammar': sum(len(r['grammars']) == 1 for r in props),
        'property rows with two grammars': sum(len(r['grammars']) == 2 for r in props),
        'property rows without a grammar': sum(not r['grammars'] for r in props),
        'property rows described': sum(bool(r['description']) for r in props),
        'property rows with a first text': sum(first_text(r) for r in props),
        'property rows with a second text': sum(second_text(r) for r in props),
        'function rows described': sum(bool(r['description']) for r in funcs),
        'function rows with a first text': sum(first_text(r) for r in funcs),
        'function rows with a second text': sum(second_text(r) for r in funcs),
        'function rows with two grammars': sum(len(r['grammars']) == 2 for r in funcs),
        'function first grammars beginning with the name': sum(
            bool(r['grammars']) and r['grammars'][0][0].startswith(r['name'] + '(') for r in funcs),
        'function first grammars beginning with ":"': sum(
            bool(r['grammars']) and r['grammars'][0][0].startswith(':')
            and not r['grammars'][0][0].startswith('::') for r in funcs),
        'function first grammars beginning with "::"': sum(
            bool(r['grammars']) and r['grammars'][0][0].startswith('::') for r in funcs),
        'property standard titles': len({s for r in props for _, s in r['grammars'] if s}),
        'property grammar entries without a standard title': sum(
            not s for r in props for _, s in r['grammars']),
        'function grammar entries with a standard title': sum(
            bool(s) for r in funcs for _, s in r['grammars']),
    }
    grammars = [g for r in props for g, _ in r['grammars']]
    f['property grammars, single quoted definition'] = sum(
        bool(re.fullmatch(r'"[^"]*"', g)) for g in grammars)
    f['property grammars with ", where"'] = sum(', where' in g for g in grammars)
    f['property grammars of another form'] = len(grammars) - f[
        'property grammars, single quoted definition'] - f['property grammars with ", where"']
    return f


def banner(versions):
    return ('# Generated by tools/csscontent/generate.py from mdn-data %s and @webref/css %s and '
            'the\n# project\'s texts.tsv, grammars.tsv and standard-titles.tsv; do not edit.\n'
            % (versions['mdn-data'], versions['@webref/css']))


def content_escape(text):
    if any(ord(c) < 0x20 and c != '\t' for c in text):
        fail('a control character in %r' % text)
    return text.replace('\\', '\\\\').replace('\t', '\\t')


# The database generator's content format: a head line naming the row, then one indented field
# line per grammar, standard title, description and note. Rows with nothing to say are left
# out.
def write_content(path, rows, versions):
    lines = [banner(versions).rstrip('\n'),
             '# The grammars, standard titles, descriptions and notes of the CSS database rows;',
             '# a row of data/css/*.cssrows keeps whatever it gives itself.']
    for r in rows:
        fields = []
        for grammar, standard in r['grammars']:
            fields.append(('grammar', grammar))
            if standard:
                fields.append(('standard', standard))
        if r['description']:
            fields.append(('description', r['description']))
        if r['note']:
            fields.append(('note', r['note']))
        if not fields:
            continue
        lines.append(' '.join(x for x in (r['kind'], r['name'], r['at']) if x != NONE))
        lines += ['  %s %s' % (key, content_escape(text)) for key, text in fields]
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')


def write_report(path, rows, figures, versions, problems):
    out = [banner(versions).rstrip('\n'), '', 'Figures (expected where the database fixes one):']
    for name, value in figures.items():
        expected = EXPECTED.get(name)
        mark = '' if expected is None else (' ok' if expected == value else ' expected %d' % expected)
        out.append('  %-58s %4d%s' % (name, value, mark))
    out += ['', 'Rows (D description, N note, G grammars, s standard titles, '
            '"given" where grammars.tsv gives the first grammar):']
    for r in rows:
        label = r['name'] + ('' if r['at'] == NONE else ' ' + r['at'])
        texts = ('D' if r['description'] else '-') + ('N' if r['note'] else '-')
        out.append('  %-9s %-44s %s G%d s%d %s' % (
            r['kind'], label, texts, len(r['grammars']), sum(bool(s) for _, s in r['grammars']),
            r.get('origin', '')))
    if problems:
        out += ['', 'Problems:'] + ['  ' + p for p in problems]
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
