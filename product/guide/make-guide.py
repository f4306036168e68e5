#!/usr/bin/env python3
"""Writes the stand-in user guide of OrrinvaleRostermind 1.2.5: an
uncompressed PDF 1.2 document of four A4 pages set in the standard Type1
fonts Helvetica, Helvetica-Bold and Courier.

Usage: make-guide.py OUTPUT.pdf
"""
import sys
import textwrap

PAGE_W, PAGE_H = 595, 842
MARGIN = 64
BODY_SIZE = 10.5
# Helvetica averages about half an em per character in running text; wrap
# short of that so that wide capitals still fit inside the margins.
WRAP = 84
FOOTER = 'OrrinvaleRostermind 1.2.5 User Guide'

# Each page is a list of (style, text). Styles: title, subtitle, heading,
# problem (bold lead line), text (wrapped paragraph), item (wrapped bullet),
# code (one Courier line).
PAGES = [
    [
        ('title', 'OrrinvaleRostermind 1.2.5'),
        ('subtitle', 'User Guide'),
        ('heading', '1  Getting started'),
        ('text', 'OrrinvaleRostermind plans the duty rosters of a team: who works which '
                 'shift on which day, and whether every shift has the people it needs. '
                 'This guide explains the first steps, the roster window, the input files '
                 'from which a roster can be started, and what to do when something goes '
                 'wrong.'),
        ('text', 'Setup places the program, this guide and a readme file in the folder that '
                 'you chose, and it can add shortcuts to the desktop and the Start menu. '
                 'Start the program from one of these shortcuts, or open Orrinvale.exe in '
                 'the destination folder.'),
        ('text', 'To begin a new roster, choose Roster, New. The program asks for three '
                 'things:'),
        ('item', 'a title, which appears on every printed page;'),
        ('item', 'the first day of the roster, which need not be a Monday;'),
        ('item', 'the number of weeks, from one to twelve.'),
        ('text', 'Next, add the shift types that your team works with Shifts, Add. Each shift '
                 'has a name, a start time, an end time and the number of people that it '
                 'needs. A shift whose end time is earlier than its start time runs past '
                 'midnight and is counted on the day on which it begins.'),
        ('text', 'Finally, add the people of the team with Staff, Add. For each person enter '
                 'the name, the shifts that he or she may work and the hours agreed per '
                 'week. The roster window then opens with an empty grid.'),
    ],
    [
        ('heading', '2  The roster'),
        ('text', 'The roster window shows one row for each person and one column for each '
                 'day. Click a cell and pick a shift from the list to give that person the '
                 'shift on that day; press Delete to clear the cell again. Drag across '
                 'several cells to give the same shift on several days at once.'),
        ('text', 'The heading of each day shows whether its shifts are covered:'),
        ('item', 'green: every shift of the day has at least as many people as it needs;'),
        ('item', 'yellow: a shift has more people than it needs;'),
        ('item', 'red: a shift is short of staff, or a person has less than eleven hours of '
                 'rest between two shifts.'),
        ('text', 'The status bar shows, for the selected person, the hours given so far '
                 'against the hours agreed for the week. The weekly summary (View, Summary) '
                 'lists the same figures for everyone, with the number of early, late and '
                 'night shifts of each person.'),
        ('text', 'Use View, Week and View, Month to switch between a detailed view of one '
                 'week and an overview of the whole roster. Public holidays can be marked '
                 'with Day, Holiday; on such a day no shift is needed unless you add one.'),
        ('text', 'Save the roster with Roster, Save. Roster files are plain text and can be '
                 'kept in any folder, also on a network share. To print, choose Roster, '
                 'Print and pick the week view, the month view or a list of the shifts of '
                 'each person.'),
    ],
    [
        ('heading', '3  Input files'),
        ('text', 'Instead of entering shifts and staff by hand, you can start a roster from '
                 'a plain text file, for example one exported from a personnel system. '
                 'Choose Roster, Import and select the file. The file is divided into '
                 'sections whose names stand in square brackets. Each entry is a key, an '
                 'equals sign and a value. Lines that begin with a semicolon are comments, '
                 'and blank lines are ignored.'),
        ('code', '; Ward 3, four weeks from 2 June 2003'),
        ('code', '[Roster]'),
        ('code', 'Title=Ward 3 Nights'),
        ('code', 'Start=2003-06-02'),
        ('code', 'Weeks=4'),
        ('code', ''),
        ('code', '[Shifts]'),
        ('code', 'Early=06:00,14:00,2'),
        ('code', 'Late=14:00,22:00,2'),
        ('code', 'Night=22:00,06:00,1'),
        ('code', ''),
        ('code', '[Staff]'),
        ('code', 'A. Marsh=Early,Late,36'),
        ('code', 'B. Okafor=Late,Night,30'),
        ('code', 'C. Lindqvist=Early,Night,38'),
        ('text', 'The [Roster] section gives the title, the first day in the form '
                 'year-month-day and the number of weeks. Each line of [Shifts] gives a '
                 'shift name, followed by its start time, its end time and the number of '
                 'people needed. Each line of [Staff] gives a name, followed by the shifts '
                 'that the person may work and, last, the hours per week.'),
        ('text', 'The import stops at the first line that it cannot read and names that '
                 'line, so that you can correct the file and try again. Files larger than '
                 '1 MB are refused.'),
    ],
    [
        ('heading', '4  Troubleshooting'),
        ('problem', 'The program does not start.'),
        ('text', 'Check that the destination folder still holds '
                 'Orrinvale.exe and that the shortcut points to it. If the folder is on a '
                 'network drive, connect the drive first.'),
        ('problem', 'A roster file does not open.'),
        ('text', 'The file may have been changed by another '
                 'program. Open it in a text editor and look for a line that does not '
                 'follow the form described in the chapter on input files. Keep a copy '
                 'before you change anything.'),
        ('problem', 'Names show question marks.'),
        ('text', 'The name contains characters outside the code '
                 'page of Windows on this computer. Use the same code page on every '
                 'computer that opens the roster.'),
        ('problem', 'Changes are lost on a shared roster.'),
        ('text', 'When two people save the same file, '
                 'the one who saves last wins. Let only one planner change a roster at a '
                 'time.'),
        ('problem', 'The last column of the week view is hidden.'),
        ('text', 'With large display fonts the '
                 'grid may be wider than the window; make the window wider or switch to the '
                 'month view.'),
        ('text', 'For anything not covered here, read the known issues in Readme.txt in the '
                 'destination folder, and when you report a problem, state the version of '
                 'the program, the version of Windows and the steps that lead to it.'),
    ],
]

STYLES = {  # style: (font resource, size, space before, line height)
    'title': ('F2', 24, 0, 30),
    'subtitle': ('F1', 14, 4, 20),
    'heading': ('F2', 15, 18, 20),
    'problem': ('F2', BODY_SIZE, 12, 14),
    'text': ('F1', BODY_SIZE, 8, 14),
    'item': ('F1', BODY_SIZE, 3, 14),
    'code': ('F3', 9.5, 0, 12),
}


def escape(text):
    """Escapes a string for a PDF literal string."""
    return text.replace('\\', '\\\\').replace('(', '\\(').replace(')', '\\)')


def layout(page, number, count):
    """Returns the content stream of one page."""
    ops = []
    y = PAGE_H - MARGIN
    previous = None
    for style, text in page:
        font, size, before, leading = STYLES[style]
        if style == 'code' and previous != 'code':
            before = 8
        elif previous == 'problem':
            before = 1
        y -= before
        if style == 'text':
            lines = [(MARGIN, line) for line in textwrap.wrap(text, WRAP)]
        elif style == 'item':
            lines = [(MARGIN + 20, line) for line in textwrap.wrap(text, WRAP - 4)]
            ops.append('BT /%s %g Tf %d %d Td (-) Tj ET' % (font, size, MARGIN + 8, y - leading + 4))
        elif style == 'code':
            lines = [(MARGIN + 20, text)]
        else:
            lines = [(MARGIN, text)]
        for x, line in lines:
            y -= leading
            if line:
                ops.append('BT /%s %g Tf %d %d Td (%s) Tj ET' % (font, size, x, y + 4, escape(line)))
        if style == 'subtitle':
            y -= 8
            ops.append('0.1 0.35 0.55 RG 1.5 w %d %d m %d %d l S' % (MARGIN, y, PAGE_W - MARGIN, y))
        previous = style
    if y < MARGIN + 30:
        sys.exit('page %d overflows' % number)
    ops.append('0.6 G 0.5 w %d %d m %d %d l S' % (MARGIN, MARGIN, PAGE_W - MARGIN, MARGIN))
    ops.append('BT /F1 8 Tf %d %d Td (%s - page %d of %d) Tj ET'
               % (MARGIN, MARGIN - 14, escape(FOOTER), number, count))
    return '\n'.join(ops) + '\n'


def build():
    """Returns the whole PDF file as bytes."""
    count = len(PAGES)
    # Object numbers: 1 catalog, 2 pages, 3-5 fonts, 6 info, then a page
    # object and its content stream for each page.
    objects = {
        1: '<< /Type /Catalog /Pages 2 0 R >>',
        3: '<< /Type /Font /Subtype /Type1 /Name /F1 /BaseFont /Helvetica '
           '/Encoding /WinAnsiEncoding >>',
        4: '<< /Type /Font /Subtype /Type1 /Name /F2 /BaseFont /Helvetica-Bold '
           '/Encoding /WinAnsiEncoding >>',
        5: '<< /Type /Font /Subtype /Type1 /Name /F3 /BaseFont /Courier '
           '/Encoding /WinAnsiEncoding >>',
        6: '<< /Title (OrrinvaleRostermind 1.2.5 User Guide) '
           '/Author (Orrinvale Systems Ltd.) /Subject (User guide) '
           '/Creator (make-guide.py) /CreationDate (D:20030602120000) >>',
    }
    kids = []
    for index, page in enumerate(PAGES):
        page_id, content_id = 7 + 2 * index, 8 + 2 * index
        kids.append('%d 0 R' % page_id)
        stream = layout(page, index + 1, count)
        objects[page_id] = ('<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] '
                            '/Resources << /Font << /F1 3 0 R /F2 4 0 R /F3 5 0 R >> '
                            '/ProcSet [/PDF /Text] >> /Contents %d 0 R >>'
                            % (PAGE_W, PAGE_H, content_id))
        objects[content_id] = '<< /Length %d >>\nstream\n%sendstream' % (len(stream), stream)
    objects[2] = '<< /Type /Pages /Kids [%s] /Count %d >>' % (' '.join(kids), count)

    out = bytearray(b'%PDF-1.2\n')
    offsets = {}
    for number in sorted(objects):
        offsets[number] = len(out)
        out += ('%d 0 obj\n%s\nendobj\n' % (number, objects[number])).encode('ascii')
    xref = len(out)
    size = max(objects) + 1
    out += ('xref\n0 %d\n0000000000 65535 f \n' % size).encode('ascii')
    for number in range(1, size):
        out += ('%010d 00000 n \n' % offsets[number]).encode('ascii')
    out += ('trailer\n<< /Size %d /Root 1 0 R /Info 6 0 R >>\nstartxref\n%d\n%%%%EOF\n'
            % (size, xref)).encode('ascii')
    return bytes(out)


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: make-guide.py OUTPUT.pdf')
    with open(sys.argv[1], 'wb') as f:
        f.write(build())


if __name__ == '__main__':
    main()
