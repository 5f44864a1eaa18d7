#!/usr/bin/env python3
"""Writes the description-file fixtures of tests/config_readers_test.cpp.

The three files are a small but complete configuration as the device's
assembler sources hold it: code and ordinary comments around the ";%" lines,
and an [ADC] section in the physical channel file. They are stored in
Windows-1251 with CR LF line ends, as the readers expect, and copied into the
fuzz seed corpus. Run from anywhere:

    python3 tools/make_config_fixtures.py
"""
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests" / "fixtures" / "config"
CORPUS = ROOT / "fuzz" / "corpus" / "config_readers"

MEAS_OBJECTS = """\
; Объекты измерения
        .data
;% {
;%   NAME: Давление
;%   SIGN: P
;%   OBJ_ID: 10
;%   SHOW_ORD: 2
;%   BASE_ED: МПа
;%   EXT_ED1: кПа > x*1000 < x/1000
;%   EXT_ED2: бар > x*10 < x/10
;%   FRAMES_IN: 1-1, 1-2
;%   FRAMES_OUT: 2-1
;%   DB_FILE: pressure.db     ; файл датчиков давления
;% }
;% {
;%   NAME: Температура
;%   SIGN: T
;%   OBJ_ID: 20
;%   SHOW_ORD: 1
;%   BASE_ED: °C
;%   FRAMES_IN: 1-3
;%   DB_FILE: temp.db
;% }
;% {
;%   NAME: Дискретный
;%   SIGN: D
;%   OBJ_ID: 99
;%   SHOW_ORD: 0
;%   BASE_ED: ед.
;%   FRAMES_IN: 3-1,3-2
;%   FRAMES_OUT: 3-3
;%   DB_FILE: discrete.db
;% }
        dd 0
"""

EQUIVALENTS = """\
; Эквиваленты
;% {
;%   NAME: Напряжение
;%   SIGN: U
;%   BASE_ED: В
;%   EXT_ED1: мВ > x/1000 < x*1000
;% }
;% {
;%   NAME: Частота
;%   SIGN: F
;%   BASE_ED: Гц
;%   EXT_ED1: кГц > x*1000 < x/1000
;%   EXT_ED2: МГц > x*1000000 < x/1000000
;% }
;% {
;%   NAME: Сопротивление
;%   SIGN: R
;%   BASE_ED: Ом
;% }
"""

PHYS_CHANNELS = """\
; Физические каналы преобразователя
[ADC]
ReqListLength=32

        .code
;% {
;%   GR_NAME: Ui1            ; текущий вход
;%   N_GR: 1
;%   MIN: -10
;%   MAX: 10,5
;%   FILE_N: 1
;%   FRAME_N: 4
;%   ED_IZM: мА
;%   C_ID: 100
;%   _ID_RES: 7
;%   _N_TABLE: 3
;% }
;% {
;%   GR_NAME: -U2
;%   N_GR: 2
;%   COV_NM: Напр.^a
;%   COV_ED: В
;%   COV_REM: Прямой вход
;% }
;% {
;%   GR_NAME: DI3
;%   MIN: 5
;%   MAX: 7
;%   ED_IZM: шт
;% }
;% {
;%   GR_NAME: X4
;%   ED_IZM: шт
;% }
;% {
;%   GR_NAME: fdUiO5
;% }
        mov ax, 0
"""

FILES = {
    "TAV_IObj.cfg": MEAS_OBJECTS,
    "TAV_Eqv.cfg": EQUIVALENTS,
    "TAV_FChn.cfg": PHYS_CHANNELS,
}


def main() -> None:
    FIXTURES.mkdir(parents=True, exist_ok=True)
    CORPUS.mkdir(parents=True, exist_ok=True)
    for name, text in FILES.items():
        data = text.replace("\n", "\r\n").encode("cp1251")
        (FIXTURES / name).write_bytes(data)
        (CORPUS / name).write_bytes(data)


if __name__ == "__main__":
    main()
