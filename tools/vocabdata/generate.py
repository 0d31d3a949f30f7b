#!/usr/bin/env python3
"""Writes vocab/TopLevelDomains.cpp and vocab/NamedColors.cpp from the npm data packages
tlds and color-name. The build never runs this; rerun it by hand for a new edition:

    npm install --prefix /tmp/vocabdata tlds color-name
    python3 tools/vocabdata/generate.py /tmp/vocabdata/node_modules vocab
"""
import json
import os
import re
import sys


def package_version(modules, name):
    with open(os.path.join(modules, name, 'package.json'), encoding='utf-8') as f:
        return json.load(f)['version']


def ascii_label(label):
    # Internationalised labels in the "xn--" form the rest of the checker compares with.
    label = label.lower()
    if label.isascii():
        return label
    return 'xn--' + label.encode('punycode').decode('ascii')


def wrap_items(items, indent='    ', width=100):
    lines, line = [], ''
    for item in items:
        if line and len(line) + 1 + len(item) > width:
            lines.append(line)
            line = ''
        line = line + ' ' + item if line else indent + item
    lines.append(line)
    return lines


def write_domains(modules, out_dir):
    version = package_version(modules, 'tlds')
    with open(os.path.join(modules, 'tlds', 'index.json'), encoding='utf-8') as f:
        labels = sorted({ascii_label(x) for x in json.load(f)})
    for label in labels:
        if not re.fullmatch(r'[a-z0-9-]+', label):
            sys.exit('unexpected label: %r' % label)
    text = ['// Generated from the npm package tlds %s by tools/vocabdata/generate.py, do not edit.'
            % version,
            '// The top-level domains of the DNS root zone, lower case, internationalised ones in'
            ' their',
            '// "xn--" form, sorted.',
            '// clang-format off',
            '#include "vocab/VocabularyLists.h"',
            '',
            '#include "core/PackedTexts.h"',
            '',
            'namespace {',
            'constexpr const wchar_t *const labelList[] = {']
    text += wrap_items(['L"%s",' % x for x in labels] + ['L"",'])
    text += ['};', 'constexpr auto packedLabels = packTexts<labelList>();', '}  // namespace',
             'constinit const WordListView topLevelDomainList = packedLabels.words();', '',
             'const size_t topLevelDomainCount = %d;' % len(labels), '']
    with open(os.path.join(out_dir, 'TopLevelDomains.cpp'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(text))
    return len(labels)


def write_colors(modules, out_dir):
    version = package_version(modules, 'color-name')
    with open(os.path.join(modules, 'color-name', 'index.js'), encoding='utf-8') as f:
        source = f.read()
    colors = {}
    for name, r, g, b in re.findall(r'^\s*([a-z]+):\s*\[(\d+),\s*(\d+),\s*(\d+)\]', source, re.M):
        colors[name] = '%02X%02X%02X' % (int(r), int(g), int(b))
    if len(colors) != 148 or 'rebeccapurple' not in colors:
        sys.exit('expected the 148 CSS named colours, found %d' % len(colors))
    text = ['// Generated from the npm package color-name %s by tools/vocabdata/generate.py,'
            ' do not edit.' % version,
            '#include "vocab/NamedColors.h"',
            '',
            'const NamedColorHex namedColorHexTable[namedColorCount + 1] = {']
    text += ['    {L"%s", L"%s"},' % (name, colors[name]) for name in sorted(colors)]
    text += ['    {L"", L""},', '};', '']
    with open(os.path.join(out_dir, 'NamedColors.cpp'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(text))
    return len(colors)


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: generate.py NODE_MODULES_DIR VOCAB_DIR')
    modules, out_dir = sys.argv[1], sys.argv[2]
    print('%d top-level domains, %d colours' % (write_domains(modules, out_dir),
                                                write_colors(modules, out_dir)))


if __name__ == '__main__':
    main()
