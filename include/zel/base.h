/* Types shared by every area of the library. */
#ifndef ZEL_BASE_H
#define ZEL_BASE_H

#include <stdint.h>

#ifdef __cplusplus
#define ZEL_EXTERN_C_BEGIN extern "C" {
#define ZEL_EXTERN_C_END }
/* Every public enumeration is 32 bits wide, in C++ too: callers pass values outside the named ones
 * (a trace level of 7, a raw switch number). */
#define ZEL_ENUM_BASE : int32_t
#else
#define ZEL_EXTERN_C_BEGIN
#define ZEL_EXTERN_C_END
#define ZEL_ENUM_BASE
#endif

#if defined(ZEL_BUILDING_LIBRARY)
#define ZEL_API __attribute__((visibility("default")))
#else
#define ZEL_API
#endif

ZEL_EXTERN_C_BEGIN

/** A two-valued switch of the public records. */
typedef enum zel_boolean_e ZEL_ENUM_BASE { ZEL_FALSE = 0, ZEL_TRUE = 1 } ZEL_BOOLEAN_T;

/** A three-valued switch of the public records: unknown is -1. */
typedef enum zel_flag_e ZEL_ENUM_BASE {
    ZEL_FLAG_UNKNOWN = -1,
    ZEL_FLAG_FALSE = 0,
    ZEL_FLAG_TRUE = 1
} ZEL_FLAG_T;

/** A world wide name. */
typedef unsigned char ZEL_WWN_T[8];
/** A MAC address. */
typedef unsigned char ZEL_MAC_T[6];
/** A 24-bit FC address: domain, area, port. FF FF FD addresses the switch reached directly. */
typedef unsigned char ZEL_FCADDR_T[3];
/** A domain ID. */
typedef unsigned char ZEL_DOMAINID_T;
/** A text of up to 255 characters and its terminator. */
typedef char ZEL_STRING_T[256];

/** The client's handle of one switch, made by a connect call and released by zel_Disconnect(). */
typedef struct zel_connection_s* ZEL_SWITCH_HANDLE_T;

/** A 64-bit counter as two 32-bit words, high word first. */
typedef struct zel_int64_s {
    uint32_t high;
    uint32_t low;
} ZEL_INT64;

/** A date and time in the fields of a calendar time; every field zero means no date. */
typedef struct zel_datetime_s {
    int tm_sec;
    int tm_min;
    int tm_hour;
    int tm_mday;
    int tm_mon;  /* 0 is January */
    int tm_year; /* years since 1900 */
    int tm_wday; /* 0 is Sunday */
    int unused[2];
} ZEL_DATETIME_T;

ZEL_EXTERN_C_END

#endif
