#!/usr/bin/env python3
"""Sorts the registered property grammars of css/values by the shape of their body.

Prints, per registered grammar whose body is one statement, its shape (a keyword table, a single
keyword, one value-type call, keywords or one matcher, a comma list, other) and, for keyword
tables, whether the keywords are those the property's grammar in data/css spells. Run from the
checkout: tools/cssgrammars/measure.py [--list]."""
import collections
import glob
import re
import sys

FUNCTION = re.compile(r'^bool (\w+)\(StyleObject &object\)\n\{\n((?:.*\n)*?)\}\n', re.M)
TABLE = re.compile(r'const wchar_t \*const (\w+)\[\] = \{([^}]*)\};')
ENTRY = re.compile(r'\{L"([^"]+)", (\w+)\}')


def grammars():
    """The first grammar of each property row: the .cssrows row's own, else the content's."""
    out = {}
    for files in (sorted(glob.glob('data/css/content/*.csscontent')), sorted(glob.glob('data/css/*.cssrows'))):
        for path in files:
            head = None
            for line in open(path, encoding='utf-8'):
                if line.startswith('property '):
                    head = line.split()[1]
                    own = set()
                elif line[:1] in ' \t' and head and line.strip().startswith('grammar ') and head not in own:
                    own.add(head)
                    out[head] = line.strip()[len('grammar '):]
                elif line[:1] not in ' \t#\n':
                    head = None
    return out


def keywords_of(grammar):
    """The keywords of a grammar that is only keywords joined by |, else None."""
    m = re.fullmatch(r'"([^"]*)"', grammar)
    if not m:
        return None
    words = [w.strip() for w in m.group(1).split('|')]
    return words if all(re.fullmatch(r'[A-Za-z-][A-Za-z0-9-]*', w) for w in words) else None


def main():
    listing = '--list' in sys.argv
    bodies, tables, files = {}, {}, {}
    for path in sorted(glob.glob('css/values/*.cpp')):
        text = open(path, encoding='utf-8').read()
        for m in FUNCTION.finditer(text):
            bodies[m.group(1)] = ' '.join(m.group(2).split())
            files[m.group(1)] = path
        for m in TABLE.finditer(text):
            tables.setdefault(m.group(1), {})[path] = re.findall(r'L"([^"]*)"', m.group(2))
    registry = open('css/values/StylePropertyGrammars.cpp', encoding='utf-8').read()
    entries = ENTRY.findall(registry)
    spelled = grammars()
    shapes = collections.Counter()
    agree = collections.Counter()
    print(f'hand-written grammar functions: {len(bodies)}')
    print(f'  of one statement: {sum(1 for b in bodies.values() if b.startswith("return") and b.count(";") == 1)}')
    print(f'registered grammars: {len(entries)}')
    for name, function in entries:
        body = bodies.get(function)
        if body is None or not body.startswith('return') or body.count(';') != 1:
            shapes['more than one statement' if body else 'not a plain function'] += 1
            continue
        if m := re.fullmatch(r'return matchKeywordTable\(object, (\w+)\);', body):
            shape = 'keyword table'
            words = tables.get(m.group(1), {}).get(files[function])
            grammar_words = keywords_of(spelled.get(name, ''))
            if words is None:
                verdict = 'table not found'
            elif grammar_words is None:
                verdict = 'grammar not plain keywords'
            elif sorted(w.lower() for w in words if w) == sorted(w.lower() for w in grammar_words):
                verdict = 'as the grammar spells'
            else:
                verdict = 'differs from the grammar'
            agree[verdict] += 1
            shape += ': ' + verdict
        elif re.fullmatch(r'return matchKeywordText\(object, L"[^"]*"sv\);', body):
            shape = 'single keyword'
        elif re.fullmatch(r'return object\.matchValueType\(\w+, [^()]*\);', body):
            shape = 'value-type call'
        elif re.fullmatch(r'return match\w+\(object\);', body):
            shape = 'one matcher'
        elif re.fullmatch(r'return matchKeywordTable\(object, \w+\) \|\| match\w+\(object\);', body):
            shape = 'keywords or one matcher'
        elif 'commaList' in body:
            shape = 'comma list'
        else:
            shape = 'other single statement'
        shapes[shape.split(':')[0]] += 1
        if listing:
            print(f'  {name}: {shape}: {body}')
    for shape, count in shapes.most_common():
        print(f'{shape}: {count}')
    for verdict, count in agree.most_common():
        print(f'  keyword tables {verdict}: {count}')


if __name__ == '__main__':
    main()
