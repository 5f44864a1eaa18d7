/* tavutil: the device journal header library. Exports for host programs and
 * the journal records they exchange with it. All records are byte-packed and
 * little-endian; their offsets are part of the interface. Texts are 8-bit and
 * NUL-terminated; text bytes of a journal are in the device's OEM code page
 * (866), the error texts in Windows-1251. */
#ifndef TAVUTIL_H
#define TAVUTIL_H

#include <stddef.h>
#include <stdint.h>

#ifndef TAV_STDCALL
#if defined(__i386__)
#define TAV_STDCALL __attribute__((stdcall))
#else
#define TAV_STDCALL
#endif
#endif

/* The library's exports keep default visibility; nothing else leaves it. */
#define TAVUTIL_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes of the journal routines; _tj_Err2str gives their texts. */
enum {
    TJ_OK = 0,
    TJ_ERR_INTERNAL = -1,
    TJ_ERR_PARAMS = -2,
    TJ_ERR_BUFSIZE = -3,
    TJ_ERR_HEAD_TOO_SHORT = -4,
    TJ_ERR_NOT_JOURNAL = -5,
    TJ_ERR_EMPTY = -6,
    TJ_ERR_POWER_ON_TIME = -7,
    TJ_ERR_LAST_POWER_ON_TIME = -8,
    TJ_ERR_SETTINGS_SAVED_TIME = -9,
    TJ_ERR_LAST_REQUEST_TIME = -10,
    TJ_ERR_SIZES = -11,
    TJ_ERR_DATE = -12,
    TJ_ERR_TIME = -13,
    TJ_ERR_LINES = -14,
    TJ_ERR_TOO_MANY_LINES = -15,
    TJ_ERR_VARS = -16,
    TJ_ERR_TOO_MANY_VARS = -17,
    TJ_ERR_NO_VARS = -18
};

/* The fixed part of a start header is this many bytes; the description lines
 * begin right after it. */
#define TJ_HEAD_FIXED_SIZE 84
#define TJ_MAGIC 0x4D41 /* the bytes "AM" */
#define TJ_LINE_SLOTS 50
#define TJ_LINE_SLOT_SIZE 64
#define TJ_VAR_SLOTS 256
#define TJ_VAR_SIZE 8

#pragma pack(push, 1)

/* A date and time stamp of the device; 7 bytes. */
typedef struct JurDateTime {
    uint16_t Year;  /* 0 1996 to 3500 */
    uint8_t Month;  /* 2 1 to 12 */
    uint8_t Day;    /* 3 1 to 31, whatever the month */
    uint8_t Hour;   /* 4 0 to 23 */
    uint8_t Minute; /* 5 0 to 59 */
    uint8_t Second; /* 6 0 to 59 */
} JurDateTime;

/* The fixed part of the start header at the beginning of a journal file.
 * After it come LineCount NUL-terminated description lines, the byte
 * VarCount, one reserved byte and VarCount 8-byte variable descriptors, all
 * inside the header area of HeadSize bytes; the records follow that area. */
typedef struct JurHeadStart {
    uint16_t Magic;                /*  0 TJ_MAGIC */
    uint8_t Reserved2[4];          /*  2 */
    uint16_t RecSize;              /*  6 bytes per record: a multiple of 16 */
    uint16_t RecCount;             /*  8 at least 512 */
    uint16_t HeadSize;             /* 10 a multiple of 512, at least 1024 */
    uint16_t BlockCount;           /* 12 file size in 512-byte blocks */
    uint8_t Reserved14[9];         /* 14 */
    char Descr[32];                /* 23 NUL-terminated when shorter than 32 */
    JurDateTime PowerOnTime;       /* 55 */
    JurDateTime LastPowerOnTime;   /* 62 */
    JurDateTime SettingsSavedTime; /* 69 */
    JurDateTime LastRequestTime;   /* 76 */
    uint8_t LineCount;             /* 83 1 to 49; 0 not a journal; 0xF6 empty */
} JurHeadStart;

/* What _tj_ChkHeadStart unpacks; 5435 bytes, zeroed at the start of every
 * call that passes one. */
typedef struct JurHeadInfo {
    uint32_t Stage;                               /*    0 0 nothing, 1 fixed part, 2 also lines
                                                           and summary, 3 also variables */
    uint8_t Reserved4;                            /*    4 */
    char Descr[64];                               /*    5 no NUL when all 64 bytes are used */
    JurDateTime PowerOnTime;                      /*   69 */
    JurDateTime LastPowerOnTime;                  /*   76 */
    JurDateTime SettingsSavedTime;                /*   83 */
    JurDateTime LastRequestTime;                  /*   90 */
    char Summary[64];                             /*   97 "line 0, DD.MM.YYYY, hh:mm:ss" */
    uint32_t HeadSize;                            /*  161 */
    uint32_t FileSize;                            /*  165 BlockCount x 512 */
    uint32_t DataSize;                            /*  169 FileSize - HeadSize */
    uint16_t RecCount;                            /*  173 */
    uint16_t RecSize;                             /*  175 */
    uint16_t ValuesPerRec;                        /*  177 (RecSize - 16) / 4 */
    uint16_t LineCount;                           /*  179 */
    uint8_t Reserved181[2];                       /*  181 */
    char Lines[TJ_LINE_SLOTS][TJ_LINE_SLOT_SIZE]; /* 183 */
    uint16_t VarCountRead;                        /* 3383 VarCount as read */
    uint16_t VarCount;                            /* 3385 VarCount once accepted */
    uint8_t Vars[TJ_VAR_SLOTS][TJ_VAR_SIZE];      /* 3387 */
} JurHeadInfo;

#pragma pack(pop)

/* Checks a start header of `count` bytes and, when `info` is not null, unpacks
 * it. Pass at least the first 84 bytes; when the result is 0 with Stage 1,
 * pass the whole header area (HeadSize bytes) to unpack the lines and the
 * variables too (0 with Stage 3). Never reads past `count` bytes. */
TAVUTIL_API TAV_STDCALL int32_t _tj_ChkHeadStart(const void* head, uint32_t count, JurHeadInfo* info);
/* The constant Windows-1251 text of a result code; never null. */
TAVUTIL_API TAV_STDCALL const char* _tj_Err2str(int32_t code);
/* Converts the 64 basic Cyrillic letters from code page 866 to Windows-1251 in
 * place. The buffer holds NUL-terminated texts one after another and ends
 * with an empty text (two NULs in a row). Returns `text`. */
TAVUTIL_API TAV_STDCALL char* _tv_TransCharDos2Win(char* text);

#ifdef __cplusplus
} /* extern "C" */

static_assert(sizeof(JurDateTime) == 7, "JurDateTime is 7 bytes");
static_assert(offsetof(JurDateTime, Year) == 0);
static_assert(offsetof(JurDateTime, Month) == 2);
static_assert(offsetof(JurDateTime, Day) == 3);
static_assert(offsetof(JurDateTime, Hour) == 4);
static_assert(offsetof(JurDateTime, Minute) == 5);
static_assert(offsetof(JurDateTime, Second) == 6);

static_assert(sizeof(JurHeadStart) == TJ_HEAD_FIXED_SIZE, "the fixed part is 84 bytes");
static_assert(offsetof(JurHeadStart, Magic) == 0);
static_assert(offsetof(JurHeadStart, Reserved2) == 2);
static_assert(offsetof(JurHeadStart, RecSize) == 6);
static_assert(offsetof(JurHeadStart, RecCount) == 8);
static_assert(offsetof(JurHeadStart, HeadSize) == 10);
static_assert(offsetof(JurHeadStart, BlockCount) == 12);
static_assert(offsetof(JurHeadStart, Reserved14) == 14);
static_assert(offsetof(JurHeadStart, Descr) == 23);
static_assert(offsetof(JurHeadStart, PowerOnTime) == 55);
static_assert(offsetof(JurHeadStart, LastPowerOnTime) == 62);
static_assert(offsetof(JurHeadStart, SettingsSavedTime) == 69);
static_assert(offsetof(JurHeadStart, LastRequestTime) == 76);
static_assert(offsetof(JurHeadStart, LineCount) == 83);

static_assert(sizeof(JurHeadInfo) == 5435, "JurHeadInfo is 5435 (0x153B) bytes");
static_assert(offsetof(JurHeadInfo, Stage) == 0);
static_assert(offsetof(JurHeadInfo, Reserved4) == 4);
static_assert(offsetof(JurHeadInfo, Descr) == 5);
static_assert(offsetof(JurHeadInfo, PowerOnTime) == 69);
static_assert(offsetof(JurHeadInfo, LastPowerOnTime) == 76);
static_assert(offsetof(JurHeadInfo, SettingsSavedTime) == 83);
static_assert(offsetof(JurHeadInfo, LastRequestTime) == 90);
static_assert(offsetof(JurHeadInfo, Summary) == 97);
static_assert(offsetof(JurHeadInfo, HeadSize) == 161);
static_assert(offsetof(JurHeadInfo, FileSize) == 165);
static_assert(offsetof(JurHeadInfo, DataSize) == 169);
static_assert(offsetof(JurHeadInfo, RecCount) == 173);
static_assert(offsetof(JurHeadInfo, RecSize) == 175);
static_assert(offsetof(JurHeadInfo, ValuesPerRec) == 177);
static_assert(offsetof(JurHeadInfo, LineCount) == 179);
static_assert(offsetof(JurHeadInfo, Reserved181) == 181);
static_assert(offsetof(JurHeadInfo, Lines) == 183);
static_assert(offsetof(JurHeadInfo, VarCountRead) == 3383);
static_assert(offsetof(JurHeadInfo, VarCount) == 3385);
static_assert(offsetof(JurHeadInfo, Vars) == 3387);
#endif

#endif /* TAVUTIL_H */
