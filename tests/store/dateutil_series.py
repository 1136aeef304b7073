#!/usr/bin/env python3
"""Prints the rows of SeriesLikeDateutilTest (RepeatRuleTest.cpp): each
rule's first occurrences as python3-dateutil's rrule gives them, from a
start that the rule names (dateutil, unlike RFC 5545, leaves out a start
that the rule does not name)."""
from datetime import datetime

from dateutil.rrule import rrulestr

ROWS = [
    ("WeeklyEveryOtherMondayAndThursday", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH", "20261221090000"),
    ("WeeklyEveryOtherWeekendFromSunday", "FREQ=WEEKLY;INTERVAL=2;BYDAY=SA,SU;WKST=SU",
     "20261220080000"),
    ("WeeklyEveryThirdWeekWeekStartWednesday", "FREQ=WEEKLY;INTERVAL=3;BYDAY=MO,FR;WKST=WE",
     "20261218070000"),
    ("MonthlySecondOfMondaysAndTuesdays", "FREQ=MONTHLY;BYDAY=MO,TU;BYSETPOS=2", "20261207090000"),
    ("MonthlyLastWorkday", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", "20261231170000"),
    ("MonthlyLastDay", "FREQ=MONTHLY;BYMONTHDAY=-1", "20270131080000"),
    ("MonthlyThe31st", "FREQ=MONTHLY;BYMONTHDAY=31", "20270131080000"),
    ("EveryOtherMonthFirstAndLastFriday", "FREQ=MONTHLY;INTERVAL=2;BYDAY=1FR,-1FR",
     "20270101120000"),
    ("YearlyLastDayOfTheYear", "FREQ=YEARLY;BYYEARDAY=-1", "20261231230000"),
    ("YearlyLeapDay", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29", "20240229090000"),
    ("YearlyLastSundayOfMarchAndOctober", "FREQ=YEARLY;BYMONTH=3,10;BYDAY=-1SU", "20270328010000"),
    ("EveryThirdDayOnWeekends", "FREQ=DAILY;INTERVAL=3;BYDAY=SA,SU", "20261219100000"),
    ("DailyTwiceADay", "FREQ=DAILY;BYHOUR=9,21", "20261231090000"),
    ("CountedWeekdays", "FREQ=WEEKLY;COUNT=4;BYDAY=MO,WE,FR", "20261228090000"),
]
FORMAT = "%Y%m%d%H%M%S"

for name, rule, start in ROWS:
    dates = [d.strftime(FORMAT) for d in rrulestr(rule, dtstart=datetime.strptime(start, FORMAT))[:6]]
    assert dates[0] == start, name
    print('SeriesCase{"%s", "%s", {%s}},' % (name, rule, ", ".join('"%s"' % d for d in dates)))
