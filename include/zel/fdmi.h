/* The fabric's device management database: the host bus adapters that registered themselves, and their
 * ports. Every call needs the switch's FDMI feature (else ZEL_ERR_COMMAND_NOT_SUPPORTED) and is refused
 * in transparent mode (ZEL_ERR_NOT_SUPPORTED_BY_MODE). */
#ifndef ZEL_FDMI_H
#define ZEL_FDMI_H

#include "zel/base.h"
#include "zel/fabric.h"
#include "zel/port_states.h"
#include "zel/result.h"

ZEL_EXTERN_C_BEGIN

/** One HBA. MaximumCTPayload is 0xFFFFFFFF when the HBA did not register it. */
typedef struct zel_fdmi_hba_entry_s {
    ZEL_WWN_T HBAIdentifier;
    ZEL_WWN_T NodeName;
    ZEL_STRING_T Manufacturer;
    ZEL_STRING_T SerialNumber;
    ZEL_STRING_T Model;
    ZEL_STRING_T ModelDescription;
    ZEL_STRING_T HardwareVersion;
    ZEL_STRING_T DriverVersion;
    ZEL_STRING_T OptionRomVersion;
    ZEL_STRING_T FirmwareVersion;
    ZEL_STRING_T OSName;
    uint32_t MaximumCTPayload;
    uint32_t PortCount;
} ZEL_FDMI_HBA_ENTRY_T;

#define ZEL_FDMI_MAX_SPEEDS 16

/** One port of an HBA. Fc4Types is all 0xFF and MaximumFrameSize 0xFFFFFFFF when the port did not
 *  register them; unused SupportedSpeeds are 0; HostName is empty before firmware 4.1. */
typedef struct zel_fdmi_port_entry_s {
    ZEL_WWN_T PortName;
    ZEL_FC4BITMAP_T Fc4Types;
    ZEL_LINKSPEED_T SupportedSpeeds[ZEL_FDMI_MAX_SPEEDS];
    ZEL_LINKSPEED_T CurrentSpeed;
    uint32_t MaximumFrameSize;
    ZEL_STRING_T OSDeviceName;
    ZEL_STRING_T HostName;
} ZEL_FDMI_PORT_ENTRY_T;

/** Every registered HBA with its details. Free *ppHBAEntries with zel_libFreeMemory(); on failure the
 *  count is 0 and the list NULL. More than 65,536, more than a fabric holds, give
 *  ZEL_ERR_INVALID_RESPONSE. */
ZEL_API ZEL_RESULT_T zel_fdmiGetHBAEntries(ZEL_SWITCH_HANDLE_T hSwitch, unsigned int* pEntryCount,
                                           ZEL_FDMI_HBA_ENTRY_T** ppHBAEntries);

/** The details of one HBA; on failure the record is all zero. */
ZEL_API ZEL_RESULT_T zel_fdmiGetHBAEntry(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* hbaIdentifier,
                                         ZEL_FDMI_HBA_ENTRY_T* hbaEntry);

/** Every port of one HBA with its details. Free *ppPortEntries with zel_libFreeMemory(); on failure the
 *  count is 0 and the list NULL. More than 65,536 give ZEL_ERR_INVALID_RESPONSE. */
ZEL_API ZEL_RESULT_T zel_fdmiGetHBAPortEntries(ZEL_SWITCH_HANDLE_T hSwitch,
                                               const unsigned char* hbaIdentifier, unsigned int* pEntryCount,
                                               ZEL_FDMI_PORT_ENTRY_T** ppPortEntries);

/** The details of one HBA port; on failure the record is all zero. */
ZEL_API ZEL_RESULT_T zel_fdmiGetHBAPortEntry(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* portName,
                                             ZEL_FDMI_PORT_ENTRY_T* portEntry);

ZEL_EXTERN_C_END

#endif
