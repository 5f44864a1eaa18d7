/* tavconf: the channel-link configurator. Exports for host programs and the
 * channel record as it is stored in project files. Texts are NUL-terminated
 * Windows-1251; a null pointer counts as an empty text. */
#ifndef TAVCONF_H
#define TAVCONF_H

#include <stddef.h>
#include <stdint.h>

#if defined(__i386__)
#define TAV_STDCALL __attribute__((stdcall))
#else
#define TAV_STDCALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Size of the output buffer that _ChCfgGetLChString writes: the text is cut
 * to TAV_LCHSTRING_BUFSIZE - 1 characters and its NUL. */
#define TAV_LCHSTRING_BUFSIZE 1024

/* One device channel; 352 bytes, little-endian, written raw into project files. */
#pragma pack(push, 1)
typedef struct TavChannel {
    uint8_t FILE_N;         /*   0 icon list number of the channel's own icon (255 none) */
    uint8_t Reserved1;      /*   1 */
    char GR_NAME[18];       /*   2 group name */
    int32_t N_GR;           /*  20 group number */
    uint8_t FRAME_N;        /*  24 icon index in list FILE_N */
    uint8_t Align25[3];     /*  25 */
    int32_t EqvIndex;       /*  28 index into the equivalents; -777 special object; -1 none */
    int32_t EqvUnitsIndex;  /*  32 */
    uint8_t Align36[4];     /*  36 */
    double MIN;             /*  40 signal range, -999999.0 = not set */
    double MAX;             /*  48 */
    char ED_IZM[10];        /*  56 unit of the signal range */
    uint8_t Reserved66;     /*  66 carried with the logical part */
    char SensorName[30];    /*  67 */
    uint8_t Defined;        /*  97 */
    uint8_t FromSensorDB;   /*  98 */
    uint8_t Reserved99;     /*  99 */
    uint8_t Reserved100;    /* 100 */
    uint8_t ProcessingType; /* 101 */
    uint8_t Reserved102;    /* 102 */
    uint8_t Reserved103;    /* 103 */
    double c_Fmin;          /* 104 equivalent (signal) range of the logical channel */
    double c_Fmax;          /* 112 */
    double c_Lmin;          /* 120 measured-quantity range */
    double c_Lmax;          /* 128 */
    double c_k0;            /* 136 conversion coefficient */
    int32_t MeasObjectId;   /* 144 */
    char MeasUnitText[10];  /* 148 */
    char IconRef[5];        /* 158 "N-M" */
    char cov_nm[19];        /* 163 description line 1 */
    char cov_ed[11];        /* 182 description line 2 */
    char cov_rem[41];       /* 193 description line 3 */
    uint8_t c_type;         /* 234 channel type 0..18 */
    uint8_t InOutChoice;    /* 235 0 none, 1 input, 2 output */
    uint8_t FDChoice;       /* 236 0 none, 1 F, 2 D */
    uint8_t Align237[3];    /* 237 */
    int32_t C_ID;           /* 240 */
    int32_t _ID_RES;        /* 244 */
    int32_t _N_TABLE;       /* 248 */
    int32_t Reserved252[9]; /* 252 */
    char Reserved288[64];   /* 288 */
} TavChannel;
#pragma pack(pop)

/* One sensor of the sensor database; 152 bytes, little-endian, written raw,
 * back to back, into the sensor database files (one file per measured object).
 * Natural alignment gives exactly the file layout (checked below), so the
 * record is not packed and its doubles stay aligned. */
typedef struct DatchikInfo {
    int32_t ObjId;          /*   0 OBJ_ID of the measured object */
    char DName[36];         /*   4 sensor name, NUL-terminated (at most 35 characters) */
    double IzmMin;          /*  40 measuring range, -999999.0 = not set */
    double IzmMax;          /*  48 */
    int32_t IzmEd;          /*  56 units of the measuring range: 0 base, k > 0 extra unit k */
    int32_t EqvIndex;       /*  60 index into the equivalents */
    double EqMin;           /*  64 signal range, -999999.0 = not set */
    double EqMax;           /*  72 */
    int32_t EqEd;           /*  80 units of the signal range, numbered like IzmEd */
    uint8_t Align84[4];     /*  84 */
    double Koeff;           /*  88 coefficient */
    uint8_t Reserved96[56]; /*  96 */
} DatchikInfo;

/* Opens the main window on a project (or, with ">N" as channelInclude, only
 * the parameters dialog of channel N). 1, or -1 when loading fails. */
TAV_STDCALL int32_t _ChCfgMainForm(const char* project, const char* ini, const char* channelInclude,
                                   const char* adcInclude, const char* sensorDbDir, const char* physChannels);
/* Writes the channel and converter include files. 1, or -1 on a file error. */
TAV_STDCALL int32_t _ChCfgExport(const char* project, const char* ini, const char* channelInclude,
                                 const char* adcInclude, const char* physChannels);
/* Opens the sensor database window. The loader's result, 1 or -1. */
TAV_STDCALL int32_t _ChCfgSensorDB(const char* ini, const char* sensorDbDir);
/* Nine LF-separated lines describing channel index + 2 into out
 * (TAV_LCHSTRING_BUFSIZE bytes). 1, or 0 with an empty text. */
TAV_STDCALL int32_t _ChCfgGetLChString(const char* project, const char* ini, const char* physChannels,
                                       int32_t index, char* out);

/* The main window while _ChCfgMainForm runs it, else null. */
extern void* _zMainForm;

#ifdef __cplusplus
} /* extern "C" */

static_assert(sizeof(TavChannel) == 352, "TavChannel is a 352-byte file record");
static_assert(offsetof(TavChannel, FILE_N) == 0);
static_assert(offsetof(TavChannel, Reserved1) == 1);
static_assert(offsetof(TavChannel, GR_NAME) == 2);
static_assert(offsetof(TavChannel, N_GR) == 20);
static_assert(offsetof(TavChannel, FRAME_N) == 24);
static_assert(offsetof(TavChannel, Align25) == 25);
static_assert(offsetof(TavChannel, EqvIndex) == 28);
static_assert(offsetof(TavChannel, EqvUnitsIndex) == 32);
static_assert(offsetof(TavChannel, Align36) == 36);
static_assert(offsetof(TavChannel, MIN) == 40);
static_assert(offsetof(TavChannel, MAX) == 48);
static_assert(offsetof(TavChannel, ED_IZM) == 56);
static_assert(offsetof(TavChannel, Reserved66) == 66);
static_assert(offsetof(TavChannel, SensorName) == 67);
static_assert(offsetof(TavChannel, Defined) == 97);
static_assert(offsetof(TavChannel, FromSensorDB) == 98);
static_assert(offsetof(TavChannel, Reserved99) == 99);
static_assert(offsetof(TavChannel, Reserved100) == 100);
static_assert(offsetof(TavChannel, ProcessingType) == 101);
static_assert(offsetof(TavChannel, Reserved102) == 102);
static_assert(offsetof(TavChannel, Reserved103) == 103);
static_assert(offsetof(TavChannel, c_Fmin) == 104);
static_assert(offsetof(TavChannel, c_Fmax) == 112);
static_assert(offsetof(TavChannel, c_Lmin) == 120);
static_assert(offsetof(TavChannel, c_Lmax) == 128);
static_assert(offsetof(TavChannel, c_k0) == 136);
static_assert(offsetof(TavChannel, MeasObjectId) == 144);
static_assert(offsetof(TavChannel, MeasUnitText) == 148);
static_assert(offsetof(TavChannel, IconRef) == 158);
static_assert(offsetof(TavChannel, cov_nm) == 163);
static_assert(offsetof(TavChannel, cov_ed) == 182);
static_assert(offsetof(TavChannel, cov_rem) == 193);
static_assert(offsetof(TavChannel, c_type) == 234);
static_assert(offsetof(TavChannel, InOutChoice) == 235);
static_assert(offsetof(TavChannel, FDChoice) == 236);
static_assert(offsetof(TavChannel, Align237) == 237);
static_assert(offsetof(TavChannel, C_ID) == 240);
static_assert(offsetof(TavChannel, _ID_RES) == 244);
static_assert(offsetof(TavChannel, _N_TABLE) == 248);
static_assert(offsetof(TavChannel, Reserved252) == 252);
static_assert(offsetof(TavChannel, Reserved288) == 288);

static_assert(sizeof(DatchikInfo) == 152, "DatchikInfo is a 152-byte file record");
static_assert(offsetof(DatchikInfo, ObjId) == 0);
static_assert(offsetof(DatchikInfo, DName) == 4);
static_assert(offsetof(DatchikInfo, IzmMin) == 40);
static_assert(offsetof(DatchikInfo, IzmMax) == 48);
static_assert(offsetof(DatchikInfo, IzmEd) == 56);
static_assert(offsetof(DatchikInfo, EqvIndex) == 60);
static_assert(offsetof(DatchikInfo, EqMin) == 64);
static_assert(offsetof(DatchikInfo, EqMax) == 72);
static_assert(offsetof(DatchikInfo, EqEd) == 80);
static_assert(offsetof(DatchikInfo, Align84) == 84);
static_assert(offsetof(DatchikInfo, Koeff) == 88);
static_assert(offsetof(DatchikInfo, Reserved96) == 96);
#endif

#endif /* TAVCONF_H */
