#!/usr/bin/env python3
"""Writes one generated list of people in both formats: Natalium.dat (dd-mm-yyyy name, CR LF)
and a birthday(1) file (Name=DD/MM/YYYY). Usage: generate_people.py COUNT NATALIUM_DAT BIRTHDAYS
[--none-due TODAY]  (--none-due: no birthday within 40 days either side of TODAY, yyyy-mm-dd)"""
import datetime
import random
import sys

count = int(sys.argv[1])
natalium_path, birthdays_path = sys.argv[2], sys.argv[3]
none_due = None
if len(sys.argv) > 5 and sys.argv[4] == "--none-due":
    none_due = datetime.date.fromisoformat(sys.argv[5])

first = ["Anna", "Bram", "Carla", "Daan", "Eva", "Finn", "Greet", "Hugo", "Iris", "Joost",
         "Karin", "Lars", "Maud", "Niels", "Olga", "Pieter", "Quinten", "Roos", "Sem", "Tessa"]
last = ["Jansen", "de Vries", "Bakker", "Visser", "Smit", "Meijer", "de Boer", "Mulder",
        "de Groot", "Bos", "Vos", "Peters", "Hendriks", "van Leeuwen", "Dekker", "Brouwer"]
rng = random.Random(20261212)
with open(natalium_path, "w", newline="") as nat, open(birthdays_path, "w") as bd:
    for i in range(count):
        while True:
            birth = datetime.date(1930, 1, 1) + datetime.timedelta(days=rng.randrange(0, 33000))
            if none_due is None:
                break
            this_year = birth.replace(year=none_due.year) if not (birth.month == 2 and birth.day == 29) \
                else datetime.date(none_due.year, 3, 1)
            distance = min(abs((this_year.replace(year=y) - none_due).days)
                           for y in (none_due.year - 1, none_due.year, none_due.year + 1))
            if distance > 40:
                break
        name = f"{rng.choice(first)} {rng.choice(last)} {i}"
        nat.write(f"{birth:%d-%m-%Y} {name}\r\n")
        bd.write(f"{name}={birth:%d/%m/%Y}\n")
