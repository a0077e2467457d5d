#!/usr/bin/env python3
"""Reads an iCalendar file the way calendar programs do (icalendar + dateutil's RRULE
expansion) and prints, for every event and every year given, the dates on which it falls:
    UID YEAR DATE [DATE...]
"""
import datetime
import sys

from dateutil.rrule import rrulestr
from icalendar import Calendar


def main():
    with open(sys.argv[1], "rb") as handle:
        calendar = Calendar.from_ical(handle.read())
    years = [int(y) for y in sys.argv[2:]]
    for event in calendar.walk("VEVENT"):
        start = event.decoded("dtstart")
        rule = event.get("rrule").to_ical().decode()
        dates = rrulestr(rule, dtstart=datetime.datetime.combine(start, datetime.time()))
        for year in years:
            found = dates.between(datetime.datetime(year, 1, 1),
                                  datetime.datetime(year, 12, 31, 23, 59), inc=True)
            print(str(event["uid"]), year, " ".join(d.date().isoformat() for d in found))


if __name__ == "__main__":
    main()
