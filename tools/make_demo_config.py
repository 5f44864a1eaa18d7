#!/usr/bin/env python3
"""Writes the demo configuration of tavconf into examples/demo/config/.

Every file is produced from the tables below, so the bytes are reproducible:
run it again and nothing changes. Text files are Windows-1251 with CR LF line
ends, as the device's tools write them. Paths in the ini file go through the
environment variable TAVDEMO, which the demo scripts set to examples/demo.

    python3 tools/make_demo_config.py [output directory]

Files written:
    tavdemo.ini          ini file of the host
    TAV_IObj.cfg         measured objects (five, and the special "D" object)
    TAV_Eqv.cfg          equivalents (current, voltage, bridge, resistance, frequency)
    TAV_FChn.cfg         32 physical channels and the [ADC] section
    tav_icons1.bmp       240 x 240, 10 x 10 input and channel pictograms
    tav_icons2.bmp       240 x 240, 10 x 10 output pictograms
    datdb/*.dat          one sensor database file per measured object
    demo._cl             a saved project over the 32 channels
"""

import math
import os
import struct
import sys

ENV = "%TAVDEMO%"

# ---------------------------------------------------------------------------
# Text helpers


def cp(text):
    return text.encode("cp1251")


def text_file(lines):
    return b"".join(cp(line) + b"\r\n" for line in lines)


def key_line(key, value, comment=None):
    line = ";% " + (key + ":").ljust(11) + " " + value
    if comment:
        line = line.ljust(40) + " ; " + comment
    return line


# ---------------------------------------------------------------------------
# Equivalents: name, SIGN, base unit, extra units (name, to base, from base).
# The SIGN letters are what the group names of the channels carry.

EQUIVALENTS = [
    ("Ток", "U", "мА", [("А", "x*1000", "x/1000"), ("мкА", "x/1000", "x*1000")]),
    ("Напряжение", "V", "В", [("мВ", "x/1000", "x*1000"), ("мкВ", "x/1000000", "x*1000000")]),
    ("Выход моста", "M", "мВ/В", [("мкВ/В", "x/1000", "x*1000")]),
    ("Сопротивление", "R", "Ом", [("кОм", "x*1000", "x/1000"), ("МОм", "x*1000000", "x/1000000")]),
    ("Частота", "F", "Гц", [("кГц", "x*1000", "x/1000"), ("имп/мин", "x/60", "x*60")]),
]
EQV = {sign: i for i, (_, sign, _, _) in enumerate(EQUIVALENTS)}

# ---------------------------------------------------------------------------
# Measured objects, in file order (the reader sorts them by SHOW_ORD). Formula
# constants are integers so that they read under any decimal separator; a
# minus is the sign of the number after it.

MEAS_OBJECTS = [
    dict(name="Давление", sign="P", id=1, order=1, base="МПа",
         ext=[("кПа", "x/1000", "x*1000"), ("кгс/см2", "x*980665/10000000", "x*10000000/980665"),
              ("бар", "x/10", "x*10")],
         frames_in="1-10, 1-11, 1-12, 1-13, 1-14", frames_out="2-0, 2-1, 2-2", db="davl.dat"),
    dict(name="Температура", sign="T", id=2, order=2, base="°C",
         ext=[("К", "x-27315/100", "x+27315/100"), ("°F", "(x-32)*5/9", "x*9/5+32")],
         frames_in="1-20, 1-21, 1-22, 1-23, 1-24", frames_out="2-20, 2-21, 2-22", db="temp.dat"),
    dict(name="Уровень", sign="H", id=3, order=4, base="м",
         ext=[("см", "x/100", "x*100"), ("мм", "x/1000", "x*1000")],
         frames_in="1-30, 1-31, 1-32, 1-33, 1-34", frames_out="2-10, 2-11, 2-12", db="uroven.dat"),
    dict(name="Расход", sign="Q", id=4, order=3, base="м3/ч",
         ext=[("л/мин", "x*6/100", "x*100/6"), ("л/с", "x*36/10", "x*10/36")],
         frames_in="1-40, 1-41, 1-42, 1-43, 1-44", frames_out="2-0, 2-1, 2-2, 2-3, 2-4", db="rashod.dat"),
    dict(name="Усилие", sign="F", id=5, order=5, base="кН",
         ext=[("Н", "x/1000", "x*1000"), ("тс", "x*980665/100000", "x*100000/980665")],
         frames_in="1-50, 1-51, 1-52, 1-53", frames_out="2-40, 2-41, 2-42", db="usilie.dat"),
    dict(name="Дискретный сигнал", sign="D", id=99, order=0, base="сост.", ext=[],
         frames_in="1-60, 1-61, 1-62, 1-63, 1-64, 1-65", frames_out="2-50, 2-51, 2-52, 2-60, 2-61", db=None),
]
SPECIAL = next(o for o in MEAS_OBJECTS if o["sign"] == "D")
FIRST_OBJECT_ID = min((o for o in MEAS_OBJECTS if o is not SPECIAL), key=lambda o: o["order"])["id"]
OBJ = {o["name"]: o for o in MEAS_OBJECTS}

# ---------------------------------------------------------------------------
# Channel types (indices of the type names the device software defines).

CL_TYPE_NOT, CL_TYPE_DIR, CL_TYPE_L, CL_TYPE_D_OUT, CL_TYPE_D_INP = 0, 1, 2, 3, 4
CL_TYPE_A_OUT, CL_TYPE_RTD_TC, CL_TYPE_DIR_OUT = 6, 17, 18
SPECIAL_EQV = -777

# Physical channels in file order. `value` is the GR_NAME value as written in
# the file; `name`, `type`, `eqv`, `io`, `fd` are what the reader makes of it
# (the group-name rules: a "_" is put before a name that does not start with
# s, S, _ or -; a direct channel "-X" loses its "-"; a name holding "fd" gets
# "Fd" over its first two characters). `kind` is the channel's own icon in
# row 0 of tav_icons1.bmp. Ranges are in the equivalent's base unit.
#          value  N  name    type             eqv  io fd  min      max     kind  comment
CHANNELS = [
    ("Ui",   1, "_Ui",  CL_TYPE_L,        "U", 0, 0, "4",     "20",    0, "токовый вход, клеммы X1:1-2"),
    ("Ui",   2, "_Ui",  CL_TYPE_L,        "U", 0, 0, "4",     "20",    0, "токовый вход, клеммы X1:3-4"),
    ("Ui",   3, "_Ui",  CL_TYPE_L,        "U", 0, 0, "4",     "20",    0, "токовый вход, клеммы X1:5-6"),
    ("Ui",   4, "_Ui",  CL_TYPE_L,        "U", 0, 0, "4",     "20",    0, "токовый вход, клеммы X1:7-8"),
    ("Ui",   5, "_Ui",  CL_TYPE_L,        "U", 0, 0, "0",     "20",    0, "токовый вход 0-20 мА, X1:9-10"),
    ("Ui",   6, "_Ui",  CL_TYPE_L,        "U", 0, 0, "0",     "20",    0, "токовый вход 0-20 мА, X1:11-12"),
    ("UIo",  1, "_UIo", CL_TYPE_L,        "U", 1, 0, "4",     "20",    0, "токовый вход/выход, X2:1-2"),
    ("UIo",  2, "_UIo", CL_TYPE_L,        "U", 1, 0, "4",     "20",    0, "токовый вход/выход, X2:3-4"),
    ("UO",   1, "_UO",  CL_TYPE_A_OUT,    "U", 0, 0, "4",     "20",    8, "токовый выход, X2:5-6"),
    ("Vi",   1, "_Vi",  CL_TYPE_L,        "V", 0, 0, "0",     "10",    1, "вход напряжения 0-10 В, X3:1-2"),
    ("Vi",   2, "_Vi",  CL_TYPE_L,        "V", 0, 0, "0",     "10",    1, "вход напряжения 0-10 В, X3:3-4"),
    ("Mi",   1, "_Mi",  CL_TYPE_L,        "M", 0, 0, "-3",    "3",     2, "тензомост, X4:1-4"),
    ("Mi",   2, "_Mi",  CL_TYPE_L,        "M", 0, 0, "-3",    "3",     2, "тензомост, X4:5-8"),
    ("VTC",  1, "_VTC", CL_TYPE_RTD_TC,   "V", 0, 0, "-0,01", "0,08",  3, "термопара, X5:1-2"),
    ("RTC",  1, "_RTC", CL_TYPE_RTD_TC,   "R", 0, 0, "0",     "400",   4, "термосопротивление, X5:3-5"),
    ("RTC",  2, "_RTC", CL_TYPE_RTD_TC,   "R", 0, 0, "0",     "400",   4, "термосопротивление, X5:6-8"),
    ("Fi",   1, "_Fi",  CL_TYPE_L,        "F", 0, 0, "0",     "10000", 5, "частотный вход, X6:1-2"),
    ("fd",   1, "Fdd",  CL_TYPE_L,        "F", 0, 1, "0",     "1000",  5, "частотный или дискретный вход, X6:3-4"),
    ("fd",   2, "Fdd",  CL_TYPE_L,        "F", 0, 1, "0",     "1000",  5, "частотный или дискретный вход, X6:5-6"),
    ("fdO",  1, "FddO", CL_TYPE_A_OUT,    "F", 0, 1, "0",     "1000",  8, "частотный или дискретный выход, X6:7-8"),
    ("DI",   1, "_DI",  CL_TYPE_D_INP,    "D", 0, 0, None,    None,    6, "дискретный вход, X7:1"),
    ("DI",   2, "_DI",  CL_TYPE_D_INP,    "D", 0, 0, None,    None,    6, "дискретный вход, X7:2"),
    ("DI",   3, "_DI",  CL_TYPE_D_INP,    "D", 0, 0, None,    None,    6, "дискретный вход, X7:3"),
    ("DO",   1, "_DO",  CL_TYPE_D_OUT,    "D", 0, 0, None,    None,    7, "релейный выход, X8:1-2"),
    ("DO",   2, "_DO",  CL_TYPE_D_OUT,    "D", 0, 0, None,    None,    7, "релейный выход, X8:3-4"),
    ("DIo",  1, "_DIo", CL_TYPE_D_INP,    "D", 1, 0, None,    None,    6, "дискретный вход/выход, X8:5"),
    ("DIo",  2, "_DIo", CL_TYPE_D_INP,    "D", 1, 0, None,    None,    6, "дискретный вход/выход, X8:6"),
    ("-U",   1, "U",    CL_TYPE_DIR,      "U", 0, 0, None,    None,    9, "прямой канал"),
    ("-R",   1, "R",    CL_TYPE_DIR,      "R", 0, 0, None,    None,    9, "прямой канал"),
    ("-F",   1, "F",    CL_TYPE_DIR,      "F", 0, 0, None,    None,    9, "прямой канал"),
    ("-UO",  1, "-UO",  CL_TYPE_DIR_OUT,  "U", 0, 0, "4",     "20",    9, "прямой выход"),
    ("nc",   1, "_nc",  CL_TYPE_NOT,      None, 0, 0, None,   None,    99, "не подключен"),
]

# Description of the direct channels (COV_NM, COV_ED, COV_REM); "^g" is the
# special symbol for the degree sign.
DIRECT_TEXTS = {
    ("-U", 1): ("Ток ср.", "мА", "Средний ток датчиков"),
    ("-R", 1): ("Т.воздуха", "^gC", "Температура в цехе"),
    ("-F", 1): ("Счетчик", "имп", "Счетчик импульсов F1"),
}
UNIT_OF_UNBOUND = {("nc", 1): "мА"}

# ---------------------------------------------------------------------------
# Sensor database: per measured object the sensors, each
# (name, meas min, meas max, meas units index, equivalent sign, eq min, eq max,
#  eq units index, coefficient).

SENSORS = {
    "Давление": [
        ("Метран-100-ДИ 1,6 МПа", 0, 1.6, 0, "U", 4, 20, 0, 1.0),
        ("Метран-150CD 250 кПа", 0, 250, 1, "U", 4, 20, 0, 1.0),
        ("Сапфир-22ДИ 2,5 МПа", 0, 2.5, 0, "U", 4, 20, 0, 1.0),
        ("ПД100-ДИ 0,6 МПа", 0, 0.6, 0, "V", 0, 10, 0, 1.0),
        ("ДМ5007 10 кгс/см2", 0, 10, 2, "U", 4, 20, 0, 1.0),
        ("Тензо ДДМ-03 6 МПа", 0, 6, 0, "M", 0, 2, 0, 1.0),
    ],
    "Температура": [
        ("Метран-274 0..100", 0, 100, 0, "U", 4, 20, 0, 1.0),
        ("ТХА(K) 0..1000", 0, 1000, 0, "V", 0, 41.276, 1, 1.0),
        ("ТСМ-50М -50..150", -50, 150, 0, "R", 39.3, 82.1, 0, 1.0),
        ("ТСП Pt100 0..400", 0, 400, 0, "R", 100, 247.092, 0, 1.0),
    ],
    "Уровень": [
        ("Rosemount 5300 10 м", 0, 10, 0, "U", 4, 20, 0, 1.0),
        ("ПДУ-И 4 м", 0, 4, 0, "U", 4, 20, 0, 1.0),
        ("Сапфир-22ДГ 2500 мм", 0, 2500, 2, "U", 4, 20, 0, 1.0),
    ],
    "Расход": [
        ("Взлёт ЭР 25 м3/ч", 0, 25, 0, "U", 4, 20, 0, 1.0),
        ("ЭМИС-ВИХРЬ 200 100 м3/ч", 0, 100, 0, "F", 0, 1000, 0, 1.0),
        ("СВК-15 импульсный", 0, 50, 1, "F", 0, 100, 2, 0.01),
    ],
    "Усилие": [
        ("С2 10 кН", 0, 10, 0, "M", 0, 2, 0, 1.0),
        ("ДСТ-50 50 кН", 0, 50, 0, "M", 0, 2, 0, 1.0),
    ],
}

# ---------------------------------------------------------------------------
# The saved project: converter flags, poll order and the logical part of the
# channels, keyed by (value, N). Channels not listed are not defined. `io`
# is a stored in/out choice that differs from the description (the project
# re-applies it to the group name). Ranges: c_Fmin, c_Fmax in the channel's
# unit, c_Lmin, c_Lmax in the measured unit.

ADC_ZERO_CORRECTION = 1
USE_PRIORITY_TABLE = 1
POLL_ORDER = [3, 1, 2, 4, 5, 6, 0, 0]
REQ_LIST_LENGTH = 8
LOG_CH_NUM = 40

#             object         sensor (from the database, or "" when typed)
LOGICAL = {
    ("Ui", 1): dict(obj="Давление", sensor="Метран-100-ДИ 1,6 МПа", db=1, f=(4, 20), l=(0, 1.6), unit="МПа",
                    icon="1-10", texts=("Р ресив.", "МПа", "Давление в ресивере")),
    ("Ui", 2): dict(obj="Давление", sensor="Метран-150CD 250 кПа", db=1, f=(4, 20), l=(0, 250), unit="кПа",
                    icon="1-11", texts=("Р масла", "кПа", "Давление масла")),
    ("Ui", 3): dict(obj="Уровень", sensor="Rosemount 5300 10 м", db=1, f=(4, 20), l=(0, 10), unit="м",
                    icon="1-32", texts=("Ур. Е1", "м", "Уровень в емкости Е1")),
    ("Ui", 4): dict(obj="Расход", sensor="Взлёт ЭР 25 м3/ч", db=1, f=(4, 20), l=(0, 25), unit="м3/ч",
                    icon="1-41", texts=("Q воды", "м3/ч", "Расход воды")),
    ("Ui", 5): dict(obj="Температура", sensor="Метран-274 0..100", db=0, f=(4, 20), l=(0, 120), unit="°C",
                    icon="1-21", texts=("Т воды", "^gC", "Температура воды")),
    ("UIo", 1): dict(obj="Давление", sensor="Сапфир-22ДИ 2,5 МПа", db=1, f=(4, 20), l=(0, 2.5), unit="МПа",
                     icon="1-12", texts=("Р пара", "МПа", "Давление пара")),
    ("UIo", 2): dict(obj="Расход", sensor="", db=0, f=(4, 20), l=(0, 25), unit="м3/ч", io=2,
                     icon="2-1", texts=("Клапан К1", "м3/ч", "Задание расхода К1")),
    ("UO", 1): dict(obj="Уровень", sensor="", db=0, f=(4, 20), l=(0, 10), unit="м",
                    icon="2-11", texts=("Насос Н1", "м", "Задание уровня Е1")),
    ("Vi", 1): dict(obj="Давление", sensor="ПД100-ДИ 0,6 МПа", db=1, f=(0, 10), l=(0, 0.6), unit="МПа",
                    icon="1-13", texts=("Р возд.", "МПа", "Давление воздуха")),
    ("Mi", 1): dict(obj="Усилие", sensor="С2 10 кН", db=1, f=(0, 2), l=(0, 10), unit="кН",
                    icon="1-50", texts=("F пресса", "кН", "Усилие пресса")),
    ("Mi", 2): dict(obj="Усилие", sensor="ДСТ-50 50 кН", db=1, f=(0, 2), l=(0, 50), unit="кН",
                    icon="1-51", texts=("F зажима", "кН", "Усилие зажима")),
    ("VTC", 1): dict(obj="Температура", sensor="ТХА(K) 0..1000", db=1, f=(0, 0.041276), l=(0, 1000), unit="°C",
                     icon="1-23", texts=("Т печи", "^gC", "Температура печи")),
    ("RTC", 1): dict(obj="Температура", sensor="ТСМ-50М -50..150", db=1, f=(39.3, 82.1), l=(-50, 150),
                     unit="°C", icon="1-20", texts=("Т масла", "^gC", "Температура масла")),
    ("RTC", 2): dict(obj="Температура", sensor="ТСП Pt100 0..400", db=1, f=(100, 247.092), l=(0, 400),
                     unit="°C", icon="1-22", texts=("Т пара", "^gC", "Температура пара")),
    ("Fi", 1): dict(obj="Расход", sensor="ЭМИС-ВИХРЬ 200 100 м3/ч", db=1, f=(0, 1000), l=(0, 100),
                    unit="м3/ч", icon="1-40", texts=("Q пара", "м3/ч", "Расход пара")),
    ("fd", 1): dict(obj="Расход", sensor="", db=0, f=(0, 100), l=(0, 3), unit="м3/ч",
                    icon="1-42", texts=("Q ГВС", "м3/ч", "Расход горячей воды")),
    ("fdO", 1): dict(obj="Расход", sensor="", db=0, f=(0, 50), l=(0, 40), unit="м3/ч",
                     icon="2-3", texts=("ЧРП Н2", "м3/ч", "Частота привода Н2")),
    ("DI", 1): dict(obj="Дискретный сигнал", sensor="", db=0, f=(0, 1), l=(0, 1), unit="",
                    icon="1-60", texts=("Насос Н1", "", "Работа насоса Н1")),
    ("DI", 2): dict(obj="Дискретный сигнал", sensor="", db=0, f=(0, 1), l=(0, 1), unit="",
                    icon="1-61", texts=("Авария Н1", "", "Авария насоса Н1")),
    ("DO", 1): dict(obj="Дискретный сигнал", sensor="", db=0, f=(0, 1), l=(0, 1), unit="",
                    icon="2-60", texts=("Сирена", "", "Звуковой сигнал")),
    ("DIo", 1): dict(obj="Дискретный сигнал", sensor="", db=0, f=(0, 1), l=(0, 1), unit="",
                     icon="1-62", texts=("Дверь", "", "Дверь шкафа открыта")),
    ("DIo", 2): dict(obj="Дискретный сигнал", sensor="", db=0, f=(0, 1), l=(0, 1), unit="", io=2,
                     icon="2-51", texts=("Клапан К2", "", "Открыть клапан К2")),
}

# ---------------------------------------------------------------------------
# Ini file


def make_ini():
    return text_file([
        "; Настройки программы \"Канал-Датчик\" для демонстрационного стенда.",
        "; Пути идут через переменную окружения TAVDEMO (папка examples/demo).",
        "",
        "[Channels]",
        "CLINK_CFG_DIR=" + ENV + "/config/",
        "CLINK_DATDB_DIR=" + ENV + "/config/datdb/",
        "LOG_CH_NUM=%d" % LOG_CH_NUM,
        "BMP_FILE1=" + ENV + "/config/tav_icons1.bmp",
        "BMP_FILE2=" + ENV + "/config/tav_icons2.bmp",
        "",
        "[SymbolTablePrefix]",
        "Prefix=^",
        "",
        "; Спецсимволы: буква после префикса = код символа в знакогенераторе прибора",
        "[SymbolTable]",
        "g=248",
        "2=253",
        "3=252",
        "m=230",
        "s=251",
        "",
        "[SymbolTableComments]",
        "N0=градус",
        "N1=квадрат",
        "N2=куб",
        "N3=микро",
        "N4=корень",
    ])


# ---------------------------------------------------------------------------
# Description files


def banner(title):
    return [
        ";" + "=" * 76,
        "; " + title,
        "; Строки \";%\" читает программа \"Канал-Датчик\"; для ассемблера это комментарии.",
        ";" + "=" * 76,
        "",
    ]


def ext_unit_lines(units):
    return [key_line("EXT_ED%d" % (k + 1), "%s > %s < %s" % u) for k, u in enumerate(units)]


def make_equivalents():
    lines = banner("TAV_Eqv.cfg - эквиваленты (виды сигнала датчиков)")
    lines.append("EQV_COUNT       equ     %d" % len(EQUIVALENTS))
    lines.append("")
    for name, sign, base, ext in EQUIVALENTS:
        lines.append(";% {")
        lines.append(key_line("NAME", name))
        lines.append(key_line("SIGN", sign, "буква в имени группы канала"))
        lines.append(key_line("BASE_ED", base))
        lines.extend(ext_unit_lines(ext))
        lines.append(";% }")
        lines.append("")
    return text_file(lines)


def make_meas_objects():
    lines = banner("TAV_IObj.cfg - объекты измерения")
    lines.append("IOBJ_COUNT      equ     %d" % (len(MEAS_OBJECTS) - 1))
    lines.append("")
    for o in MEAS_OBJECTS:
        if o is SPECIAL:
            lines.append("; Особый объект: дискретные входы и выходы (SIGN D)")
        lines.append(";% {")
        lines.append(key_line("NAME", o["name"]))
        lines.append(key_line("SIGN", o["sign"]))
        lines.append(key_line("OBJ_ID", str(o["id"])))
        lines.append(key_line("SHOW_ORD", str(o["order"]), "порядок в списках"))
        lines.append(key_line("BASE_ED", o["base"], "базовая единица"))
        lines.extend(ext_unit_lines(o["ext"]))
        lines.append(key_line("FRAMES_IN", o["frames_in"], "иконки для входов"))
        lines.append(key_line("FRAMES_OUT", o["frames_out"], "иконки для выходов"))
        if o["db"]:
            lines.append(key_line("DB_FILE", o["db"], "файл БД датчиков"))
        lines.append(";% }")
        lines.append("")
    return text_file(lines)


def make_phys_channels():
    lines = banner("TAV_FChn.cfg - физические каналы прибора")
    lines.append("PH_CH_COUNT     equ     %d" % len(CHANNELS))
    lines.append("")
    for pos, ch in enumerate(CHANNELS):
        value, n, _, ctype, _, _, _, vmin, vmax, kind, comment = ch
        lines.append("; Канал %d: %s" % (pos, comment))
        lines.append(";% {")
        lines.append(key_line("GR_NAME", value))
        lines.append(key_line("N_GR", str(n)))
        if vmin is not None:
            lines.append(key_line("MIN", vmin))
            lines.append(key_line("MAX", vmax))
        lines.append(key_line("FILE_N", "1", "иконка канала"))
        lines.append(key_line("FRAME_N", str(kind)))
        if (value, n) in UNIT_OF_UNBOUND:
            lines.append(key_line("ED_IZM", UNIT_OF_UNBOUND[(value, n)]))
        lines.append(key_line("C_ID", str(pos)))
        lines.append(key_line("_ID_RES", str(100 + pos)))
        lines.append(key_line("_N_TABLE", str(table_number(ctype))))
        if (value, n) in DIRECT_TEXTS:
            nm, ed, rem = DIRECT_TEXTS[(value, n)]
            lines.append(key_line("COV_NM", nm))
            lines.append(key_line("COV_ED", ed))
            lines.append(key_line("COV_REM", rem))
        lines.append(";% }")
        lines.append("                PH_CHANNEL  %d, %d" % (pos, 100 + pos))
        lines.append("")
    lines.append("; Параметры опроса АЦП")
    lines.append("[ADC]")
    lines.append("ReqListLength=%d" % REQ_LIST_LENGTH)
    return text_file(lines)


def table_number(ctype):
    # Device tables: 1 analogue inputs, 2 outputs, 3 discrete, 4 direct.
    return {CL_TYPE_L: 1, CL_TYPE_RTD_TC: 1, CL_TYPE_A_OUT: 2, CL_TYPE_D_INP: 3, CL_TYPE_D_OUT: 3,
            CL_TYPE_DIR: 4, CL_TYPE_DIR_OUT: 4}.get(ctype, 0)


# ---------------------------------------------------------------------------
# Sensor database files: 152-byte records, sorted by name (unsigned cp1251
# bytes), no header.


def sensor_record(obj_id, s):
    name, imin, imax, ied, eqv, emin, emax, eed, k = s
    rec = bytearray(152)
    struct.pack_into("<i", rec, 0, obj_id)
    field(rec, 4, 36, name)
    struct.pack_into("<ddii", rec, 40, imin, imax, ied, EQV[eqv])
    struct.pack_into("<ddi", rec, 64, emin, emax, eed)
    struct.pack_into("<d", rec, 88, k)
    return bytes(rec)


def make_sensor_file(obj):
    sensors = sorted(SENSORS[obj["name"]], key=lambda s: cp(s[0]))
    return b"".join(sensor_record(obj["id"], s) for s in sensors)


# ---------------------------------------------------------------------------
# The project file: '{', version 3, the two flags, the poll list, then every
# channel record (352 bytes) as the program holds it after loading this
# description and this project.


def field(rec, offset, size, text):
    data = cp(text)
    assert len(data) < size, text
    rec[offset:offset + size] = data + bytes(size - len(data))


def channel_record(ch):
    value, n, name, ctype, eqv, io, fd, vmin, vmax, kind, _ = ch
    rec = bytearray(352)
    # Defaults of a channel before its description is read.
    rec[0] = 255                                   # FILE_N
    rec[1] = 255
    struct.pack_into("<i", rec, 20, -1)            # N_GR
    rec[24] = 255                                  # FRAME_N
    struct.pack_into("<ii", rec, 28, -1, -1)       # EqvIndex, EqvUnitsIndex
    struct.pack_into("<dd", rec, 40, -999999.0, -999999.0)
    rec[99] = rec[100] = 255
    struct.pack_into("<i", rec, 144, FIRST_OBJECT_ID)
    field(rec, 158, 5, "0-0")                      # IconRef
    struct.pack_into("<iii", rec, 240, -1, -1, -1)

    # Physical part, from the description.
    field(rec, 2, 18, name)
    struct.pack_into("<i", rec, 20, n)
    rec[0] = 1
    rec[24] = kind
    if eqv == "D":
        eqv_index, unit = SPECIAL_EQV, SPECIAL["base"]
        struct.pack_into("<dd", rec, 40, 0.0, 1.0)
        struct.pack_into("<dd", rec, 104, 0.0, 1.0)  # c_Fmin, c_Fmax
    elif eqv is None:
        eqv_index, unit = -1, UNIT_OF_UNBOUND.get((value, n), "")
    else:
        eqv_index, unit = EQV[eqv], EQUIVALENTS[EQV[eqv]][2]
        if vmin is not None:
            struct.pack_into("<dd", rec, 40, num(vmin), num(vmax))
    struct.pack_into("<ii", rec, 28, eqv_index, 0)
    field(rec, 56, 10, unit)
    rec[234] = ctype
    rec[235] = io
    rec[236] = fd
    pos = CHANNELS.index(ch)
    struct.pack_into("<iii", rec, 240, pos, 100 + pos, table_number(ctype))
    if ctype == CL_TYPE_DIR:
        rec[97] = 1                                # Defined
        rec[101] = 1                               # ProcessingType
        nm, ed, rem = DIRECT_TEXTS[(value, n)]
        field(rec, 163, 19, nm)
        field(rec, 182, 11, ed)
        field(rec, 193, 41, rem)

    # Logical part, set by the user.
    lg = LOGICAL.get((value, n))
    if lg:
        if lg.get("io"):
            rec[235] = lg["io"]
            name = in_out_name(name, lg["io"])
            field(rec, 2, 18, name)
            rec[234] = {(CL_TYPE_L, 2): CL_TYPE_A_OUT, (CL_TYPE_D_INP, 2): CL_TYPE_D_OUT,
                        (CL_TYPE_A_OUT, 1): CL_TYPE_L, (CL_TYPE_D_OUT, 1): CL_TYPE_D_INP}.get((ctype, lg["io"]), ctype)
        rec[97] = 1
        rec[98] = lg["db"]
        rec[101] = 1
        struct.pack_into("<ddddd", rec, 104, lg["f"][0], lg["f"][1], lg["l"][0], lg["l"][1], 1.0)
        field(rec, 67, 30, lg["sensor"])
        struct.pack_into("<i", rec, 144, OBJ[lg["obj"]]["id"])
        field(rec, 148, 10, lg["unit"])
        field(rec, 158, 5, lg["icon"])
        nm, ed, rem = lg["texts"]
        field(rec, 163, 19, nm)
        field(rec, 182, 11, ed)
        field(rec, 193, 41, rem)
    return bytes(rec)


def in_out_name(name, choice):
    p = name.upper().index("IO")
    return name[:p] + ("Io" if choice == 1 else "iO") + name[p + 2:]


def num(text):
    return float(text.replace(",", "."))


def make_project():
    out = bytearray(b"{\x03")
    out += bytes([ADC_ZERO_CORRECTION, USE_PRIORITY_TABLE])
    out += struct.pack("<i", len(POLL_ORDER))
    out += b"".join(struct.pack("<i", v) for v in POLL_ORDER)
    for ch in CHANNELS:
        out += channel_record(ch)
    return bytes(out)


# ---------------------------------------------------------------------------
# Icon bitmaps: 240 x 240 pixels, 24-bit, 10 x 10 cells of 24 pixels. The
# program cuts the 23 x 23 pixels at the top left of each cell and leaves the
# 24th column and row out, so they hold a grey grid line.

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GRID = (192, 192, 192)
GREY = (128, 128, 128)
LIGHT = (224, 224, 224)
RED = (220, 0, 0)
GREEN = (0, 160, 0)
BLUE = (0, 64, 200)
CYAN = (0, 170, 200)
YELLOW = (240, 200, 0)
ORANGE = (240, 120, 0)
BROWN = (140, 80, 20)
PALETTE = [RED, GREEN, BLUE, ORANGE, CYAN, YELLOW, BROWN, (160, 0, 160), GREY, BLACK]


class Cell:
    """Drawing on one 23 x 23 cell of a sheet."""

    def __init__(self, sheet, row, col):
        self.sheet, self.x0, self.y0 = sheet, 24 * col, 24 * row

    def px(self, x, y, c):
        if 0 <= x < 23 and 0 <= y < 23:
            self.sheet[self.y0 + y][self.x0 + x] = c

    def rect(self, x0, y0, x1, y1, c, fill=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if fill is not None and x0 < x < x1 and y0 < y < y1:
                    self.px(x, y, fill)
                elif x in (x0, x1) or y in (y0, y1):
                    self.px(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.px(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def circle(self, cx, cy, r, c, fill=None):
        for y in range(23):
            for x in range(23):
                d = math.hypot(x - cx, y - cy)
                if fill is not None and d < r - 0.5:
                    self.px(x, y, fill)
                elif abs(d - r) < 0.5:
                    self.px(x, y, c)

    def polygon(self, points, c, fill):
        for y in range(23):
            for x in range(23):
                if inside(points, x + 0.5, y + 0.5):
                    self.px(x, y, fill)
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            self.line(ax, ay, bx, by, c)

    def text(self, x, y, s, c):
        for ch in s:
            glyph = FONT[ch]
            for gy, bits in enumerate(glyph):
                for gx, b in enumerate(bits):
                    if b == "#":
                        self.px(x + gx, y + gy, c)
            x += len(glyph[0]) + 1


def inside(points, x, y):
    hit = False
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            hit = not hit
    return hit


# A 3 x 5 pixel font for the labels on the pictograms.
FONT = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
    "A": [".#.", "#.#", "###", "#.#", "#.#"], "C": ["###", "#..", "#..", "#..", "###"],
    "F": ["###", "#..", "##.", "#..", "#.."], "H": ["#.#", "#.#", "###", "#.#", "#.#"],
    "M": ["#.#", "###", "###", "#.#", "#.#"], "P": ["##.", "#.#", "##.", "#..", "#.."],
    "Q": ["###", "#.#", "#.#", "###", "..#"], "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "V": ["#.#", "#.#", "#.#", "#.#", ".#."], "X": ["#.#", "#.#", ".#.", "#.#", "#.#"],
    "m": ["...", "...", "##.", "###", "#.#"], "z": ["...", "###", ".#.", "#..", "###"],
    "%": ["#.#", "..#", ".#.", "#..", "#.#"], "+": ["...", ".#.", "###", ".#.", "..."],
    "-": ["...", "...", "###", "...", "..."], "!": [".#.", ".#.", ".#.", "...", ".#."],
}


def frame(c, color=GREY):
    c.rect(0, 0, 22, 22, color)


# Sheet 1, row 0: the channels' own icons (FRAME_N of the description).
def channel_kind(c, k):
    frame(c)
    if k == 0:                      # current input
        c.text(4, 3, "mA", BLUE); c.line(4, 15, 16, 15, BLUE); c.polygon([(16, 12), (20, 15), (16, 18)], BLUE, BLUE)
    elif k == 1:                    # voltage input
        c.text(9, 3, "V", BLUE); c.line(4, 15, 16, 15, BLUE); c.polygon([(16, 12), (20, 15), (16, 18)], BLUE, BLUE)
    elif k == 2:                    # strain bridge
        c.polygon([(11, 3), (19, 11), (11, 19), (3, 11)], BLACK, LIGHT); c.rect(9, 9, 13, 13, RED, RED)
    elif k == 3:                    # thermocouple
        c.line(4, 4, 11, 17, RED); c.line(18, 4, 11, 17, BLUE); c.circle(11, 17, 2, BLACK, BLACK)
    elif k == 4:                    # resistance thermometer
        for i in range(5):
            c.line(3 + 3 * i, 11 - 4 * (i % 2 * 2 - 1), 6 + 3 * i, 11 + 4 * (i % 2 * 2 - 1), BROWN)
    elif k == 5:                    # frequency input
        for i in range(3):
            c.line(3 + 6 * i, 16, 3 + 6 * i, 6, GREEN); c.line(3 + 6 * i, 6, 6 + 6 * i, 6, GREEN)
            c.line(6 + 6 * i, 6, 6 + 6 * i, 16, GREEN); c.line(6 + 6 * i, 16, 9 + 6 * i, 16, GREEN)
    elif k == 6:                    # discrete input
        c.circle(11, 11, 7, BLACK, GREEN); c.circle(11, 11, 2, BLACK, WHITE)
    elif k == 7:                    # relay output
        c.rect(4, 4, 18, 18, BLACK, LIGHT); c.line(7, 14, 15, 8, RED); c.circle(7, 14, 1, BLACK, BLACK)
    elif k == 8:                    # analogue output
        c.line(6, 11, 18, 11, ORANGE); c.polygon([(3, 11), (8, 7), (8, 15)], ORANGE, ORANGE)
        c.rect(14, 5, 19, 17, BLACK)
    elif k == 9:                    # direct channel
        c.line(5, 4, 17, 4, BLACK); c.line(5, 4, 11, 11, BLACK); c.line(11, 11, 5, 18, BLACK)
        c.line(5, 18, 17, 18, BLACK)


def gauge(c, v):                    # pressure gauge, needle by v
    c.circle(11, 12, 9, BLACK, WHITE)
    a = math.radians(225 - 27 * v)
    c.line(11, 12, round(11 + 7 * math.cos(a)), round(12 - 7 * math.sin(a)), RED)
    c.circle(11, 12, 1, BLACK, BLACK)
    c.text(9, 15, "P", BLUE)


def thermometer(c, v):              # mercury column by v
    c.rect(9, 2, 13, 16, BLACK, WHITE); c.circle(11, 18, 3, BLACK, RED)
    c.rect(10, 15 - v, 12, 17, RED, RED)


def tank(c, v):                     # liquid level by v
    c.rect(4, 3, 18, 20, BLACK, WHITE)
    if v:
        c.rect(5, int(19 - 1.6 * v), 17, 19, BLUE, CYAN)


def flow(c, v):                     # pipe with arrows, colour by v
    col = PALETTE[v]
    c.rect(1, 7, 21, 15, BLACK, LIGHT)
    for i in range(1 + v % 3):
        x = 5 + 6 * i
        c.polygon([(x, 9), (x + 4, 11), (x, 13)], col, col)


def force(c, v):                    # press with spring, compressed by v
    c.rect(4, 1, 18, 4, BLACK, GREY); c.rect(4, 19, 18, 21, BLACK, GREY)
    top, bottom = 5 + v, 18
    for i in range(4):
        y0 = top + (bottom - top) * i // 4
        y1 = top + (bottom - top) * (i + 1) // 4
        c.line(6, y0, 16, (y0 + y1) // 2, BROWN); c.line(16, (y0 + y1) // 2, 6, y1, BROWN)


def lamp(c, v):                     # signal lamp in colour v
    c.circle(11, 10, 7, BLACK, PALETTE[v]); c.rect(8, 17, 14, 20, BLACK, GREY)


def contact(c, v):                  # switch contact, closed for even v
    c.line(2, 15, 7, 15, BLACK); c.line(15, 15, 20, 15, BLACK)
    c.circle(7, 15, 1, BLACK, BLACK); c.circle(15, 15, 1, BLACK, BLACK)
    c.line(7, 15, 15, 15 if v % 2 == 0 else 7, PALETTE[v])
    c.text(1, 1, str(v), GREY)


def badge(c, label, col):
    c.rect(1, 1, 21, 21, col, WHITE)
    c.text(11 - (4 * len(label) - 1) // 2, 9, label, col)


def valve(c, v):                    # valve, filled when open (even v)
    col = PALETTE[v]
    c.polygon([(2, 6), (11, 11), (2, 16)], BLACK, col if v % 2 == 0 else WHITE)
    c.polygon([(20, 6), (11, 11), (20, 16)], BLACK, col if v % 2 == 0 else WHITE)
    c.line(11, 11, 11, 3, BLACK); c.rect(7, 1, 15, 3, BLACK, GREY)


def pump(c, v):
    c.circle(11, 11, 8, BLACK, PALETTE[v]); c.polygon([(7, 6), (17, 11), (7, 16)], BLACK, WHITE)


def heater(c, v):
    col = PALETTE[v]
    for i in range(6):
        c.line(3 + 3 * i, 5, 3 + 3 * i + 1, 17, col)
    c.line(2, 19, 20, 19, BLACK)


def fan(c, v):
    c.circle(11, 11, 9, BLACK, WHITE)
    for k in range(3):
        a = math.radians(v * 12 + 120 * k)
        c.line(11, 11, round(11 + 8 * math.cos(a)), round(11 - 8 * math.sin(a)), PALETTE[v])
    c.circle(11, 11, 2, BLACK, BLACK)


def motor(c, v):
    c.circle(11, 11, 9, BLACK, LIGHT); c.text(10, 9, "M", PALETTE[v])
    c.line(20, 11, 22, 11, BLACK)


def siren(c, v):
    col = PALETTE[v]
    c.polygon([(3, 8), (9, 8), (15, 3), (15, 19), (9, 14), (3, 14)], BLACK, col)
    for r in (3, 6):
        for y in range(-r, r + 1):
            c.px(16 + round(math.sqrt(max(r * r - y * y, 0))), 11 + y, BLACK)


def arrow_out(c, v):
    a = math.radians(45 * v)
    x1, y1 = round(11 + 9 * math.cos(a)), round(11 - 9 * math.sin(a))
    c.line(11, 11, x1, y1, ORANGE); c.circle(x1, y1, 2, ORANGE, ORANGE); c.circle(11, 11, 2, BLACK, BLACK)


def bars(c, v):
    for i in range(5):
        h = min(v + 1, 10) * (i + 1) // 5
        c.rect(2 + 4 * i, 20 - 2 * h, 4 + 4 * i, 20, BLACK, GREEN if i < 3 else RED)


SHEET1 = [
    channel_kind, gauge, thermometer, tank, flow, force, lamp, contact,
    lambda c, v: badge(c, str(v), BLUE),
    lambda c, v: badge(c, ["mA", "V", "mV", "P", "T", "H", "Q", "F", "Hz", "X"][v], GREEN),
]
SHEET2 = [
    valve, pump, heater, fan, motor, lamp, siren, arrow_out, bars,
    lambda c, v: badge(c, ["+", "-", "!", "%", "AC", "P", "T", "H", "Q", "F"][v], RED),
]


def make_bitmap(rows):
    sheet = [[WHITE] * 240 for _ in range(240)]
    for y in range(240):
        for x in range(240):
            if x % 24 == 23 or y % 24 == 23:
                sheet[y][x] = GRID
    for r, draw in enumerate(rows):
        for col in range(10):
            draw(Cell(sheet, r, col), col)
    return bmp24(sheet)


def bmp24(sheet):
    h, w = len(sheet), len(sheet[0])
    row_size = (3 * w + 3) // 4 * 4
    pixels = bytearray()
    for y in range(h - 1, -1, -1):                # bottom-up
        row = bytearray()
        for r, g, b in sheet[y]:
            row += bytes([b, g, r])
        pixels += row + bytes(row_size - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    return header + info + bytes(pixels)


# ---------------------------------------------------------------------------


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "examples", "demo", "config")
    files = {
        "tavdemo.ini": make_ini(),
        "TAV_Eqv.cfg": make_equivalents(),
        "TAV_IObj.cfg": make_meas_objects(),
        "TAV_FChn.cfg": make_phys_channels(),
        "tav_icons1.bmp": make_bitmap(SHEET1),
        "tav_icons2.bmp": make_bitmap(SHEET2),
        "demo._cl": make_project(),
    }
    for o in MEAS_OBJECTS:
        if o["db"]:
            files[os.path.join("datdb", o["db"])] = make_sensor_file(o)
    for name, data in sorted(files.items()):
        path = os.path.join(out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    print("make_demo_config: %d files in %s" % (len(files), os.path.normpath(out)))


if __name__ == "__main__":
    main()
