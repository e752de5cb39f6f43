#!/usr/bin/python3
"""What CI reads of the Markdown documents, through a CommonMark parser.

  markdown.py check RAN WORKFLOW DOC...   every code block of the documents
                                          is a checked sh block, a block of
                                          output or code, or refused
  markdown.py sh-lines DOC...             the commands of every sh block
  markdown.py sh-block DOC TEXT           the first sh block holding TEXT
  markdown.py output-block DOC PROGRAM [REFERENCE]
                                          the text block under the heading
                                          "### `PROGRAM`"; where it has none,
                                          one outside every program's part
                                          that opens with REFERENCE's first
                                          line is named, to be moved there
  markdown.py stated-size DOC PROGRAM [REFERENCE]
                                          the size stated above that block,
                                          as LINE<TAB>BYTES, if one is

A block is what the parser (markdown-it-py, Debian's python3-markdown-it)
takes for one: any fence, at any indentation, in a list or a quote, an
indented code block, and an HTML block that opens with <pre>. Line numbers
are the document's, from 1. A failure is one line on standard error, naming
the file and the line, and status 1.
"""

import re
import sys

from markdown_it import MarkdownIt

# Shown but never run: output, and code that is not a command.
NOT_COMMANDS = {"text", "c", "cpp", "cmake", "json", "yaml", "diff"}


class Refused(Exception):
    pass


def blocks(doc):
    """(line, language, content) of each code block; language None for an
    indented block, "" for a fence without an info string, "<pre>" for an
    HTML block that opens with <pre>."""
    try:
        with open(doc, encoding="utf-8") as f:
            text = f.read()
    except (OSError, UnicodeDecodeError) as e:
        raise Refused(f"could not read {doc}: {e}")
    for token in MarkdownIt("commonmark").parse(text):
        if token.type == "fence":
            words = token.info.split()
            yield token.map[0] + 1, words[0].lower() if words else "", token.content
        elif token.type == "code_block":
            yield token.map[0] + 1, None, token.content
        elif token.type == "html_block" and re.match(r"\s*<pre[\s>]", token.content, re.IGNORECASE):
            yield token.map[0] + 1, "<pre>", token.content


def commands(content):
    """The lines of an sh block that are commands: comments and blank lines
    aside, and a comment at the end of a line left off."""
    for line in content.splitlines():
        line = re.sub(r"(^|\s+)#.*$", "", line)
        if line.strip():
            yield line


def check(ran_file, workflow, docs):
    with open(ran_file, encoding="utf-8") as f:
        ran = set(f.read().splitlines())
    with open(workflow, encoding="utf-8") as f:
        workflow_lines = {line.strip() for line in f}
    for doc in docs:
        count = 0
        for line, language, content in blocks(doc):
            where = f"{doc} line {line}"
            if language is None:
                raise Refused(f"{where}: an indented code block, whose commands CI would not check; "
                              "fence it, as sh for a command that CI runs or text for output")
            if language == "<pre>":
                raise Refused(f"{where}: an HTML <pre> block, whose commands CI would not check; "
                              "show them in a fenced block, as sh for a command that CI runs or text for output")
            if language == "":
                raise Refused(f"{where}: a fenced block without a language; name it (sh for a command that CI runs)")
            if language == "sh":
                for command in commands(content):
                    if command not in ran:
                        raise Refused(f"{doc} shows a command CI does not run: {command}")
                    count += 1
            elif language == "bat":
                # The hosted workflow's Windows job runs these; CI checks
                # that each is one of its lines, which stop on failure.
                for command in content.splitlines():
                    if command.strip() and f"{command.strip()} || exit /b 1" not in workflow_lines:
                        raise Refused(f"{where}: this bat command is not a line of the hosted workflow's "
                                      f"Windows job: {command.strip()}")
            elif language not in NOT_COMMANDS:
                raise Refused(f"{where}: a {language} block, whose commands CI would not check; "
                              "show them in an sh block")
        print(f"{doc}: {count} commands, all run above")


def sh_lines(docs):
    for doc in docs:
        for _, language, content in blocks(doc):
            if language == "sh":
                for command in commands(content):
                    print(command)


def sh_block(doc, needle):
    for _, language, content in blocks(doc):
        if language == "sh" and needle in content:
            sys.stdout.write(content)
            return
    raise Refused(f"{doc} has no sh block that holds: {needle}")


def output_block(doc, program, reference=None):
    """The text block under the heading "### `PROGRAM`", and the size stated
    above it ("(N bytes)") as (line, bytes), or None."""
    try:
        with open(doc, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except (OSError, UnicodeDecodeError) as e:
        raise Refused(f"could not read {doc}: {e}")
    tokens = MarkdownIt("commonmark").parse("\n".join(lines))
    first = None
    if reference:
        with open(reference, encoding="utf-8") as f:
            first = f.read().replace("\r", "").split("\n")[0]
    under, in_a_part, start, moved = False, False, 0, []
    for i, token in enumerate(tokens):
        if token.type == "heading_open":
            # The heading's whole text, as readme_block.cmake matches it, and
            # any program's, by its form: one code span.
            under = token.tag == "h3" and tokens[i + 1].content == f"`{program}`"
            in_a_part = token.tag == "h3" and re.fullmatch(r"`[^`]+`", tokens[i + 1].content) is not None
            start = token.map[1]
        elif under and token.type == "fence" and token.info.strip() == "text":
            for number in range(start, token.map[0]):
                stated = re.search(r"\(([0-9,]+) bytes\)", lines[number])
                if stated:
                    return token.content, (number + 1, int(stated.group(1).replace(",", "")))
            return token.content, None
        elif not in_a_part and token.type == "fence" and token.info.strip() == "text" and first and first.strip():
            if token.content.split("\n")[0] == first:
                moved.append(token.map[0] + 1)
    if len(moved) == 1:
        # Moved out of its part: adding another would leave it as a copy.
        raise Refused(f"{doc} has no text block under the heading '### `{program}`', but the one at line {moved[0]}, "
                      f"outside any program's part, opens with {reference}'s first line: move it under that heading")
    raise Refused(f"{doc} has no text block under the heading '### `{program}`'")


def main(argv):
    command, args = argv[1], argv[2:]
    try:
        if command == "check":
            check(args[0], args[1], args[2:])
        elif command == "sh-lines":
            sh_lines(args)
        elif command == "sh-block":
            sh_block(args[0], args[1])
        elif command == "output-block":
            sys.stdout.write(output_block(*args[:3])[0])
        elif command == "stated-size":
            stated = output_block(*args[:3])[1]
            if stated:
                print(f"{stated[0]}\t{stated[1]}")
        else:
            raise SystemExit(f"markdown.py: no command {command}")
    except Refused as e:
        print(e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
