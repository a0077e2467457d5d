#!/usr/bin/python3
"""Reads a published birthday calendar back as another calendar program would, with Debian's
python3-caldav, and expands every event over a span of years with python3-recurring-ical-events
(which follows RFC 5545 for 29 February and the like on its own, independently of libical).

    read_published.py CALENDAR_URL USER FIRST_YEAR LAST_YEAR TEXT_FILE

The password is taken from the environment (NATALIUM_TEST_DAV_PASSWORD), never from the
arguments. Prints, one a line and tab separated:
    EVENT  uid  summary  alarm days before (-1: none)
    DAY    uid  yyyy-mm-dd                            (each occurrence)
and writes the calendar as read back, every resource's text in name order, to TEXT_FILE.
"""
import datetime
import os
import sys

import caldav
import icalendar
import recurring_ical_events


def alarm_days(event):
    for alarm in event.walk("VALARM"):
        trigger = alarm.get("TRIGGER")
        if trigger is not None and isinstance(trigger.dt, datetime.timedelta):
            seconds = -trigger.dt.total_seconds()
            return int(seconds // 86400) if seconds % 86400 == 0 else -2
    return -1


def main():
    url, user, first, last, text_file = sys.argv[1:6]
    password = os.environ.get("NATALIUM_TEST_DAV_PASSWORD", "")
    client = caldav.DAVClient(url=url, username=user or None, password=password or None)
    calendar = caldav.Calendar(client=client, url=url)
    texts = []
    for resource in calendar.events():
        data = resource.data
        texts.append((str(resource.url).rsplit("/", 1)[-1], data))
        parsed = icalendar.Calendar.from_ical(data)
        for event in parsed.walk("VEVENT"):
            uid = str(event.get("UID"))
            print("EVENT\t%s\t%s\t%d" % (uid, str(event.get("SUMMARY")), alarm_days(event)))
        span = recurring_ical_events.of(parsed).between(
            datetime.date(int(first), 1, 1), datetime.date(int(last) + 1, 1, 1))
        for occurrence in span:
            start = occurrence.get("DTSTART").dt
            if isinstance(start, datetime.datetime):
                start = start.date()
            print("DAY\t%s\t%s" % (str(occurrence.get("UID")), start.isoformat()))
    with open(text_file, "w", encoding="utf-8") as out:
        for name, data in sorted(texts):
            out.write("# %s\n%s\n" % (name, data.replace("\r\n", "\n").rstrip("\n")))


if __name__ == "__main__":
    main()
