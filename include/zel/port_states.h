/* States, speeds and modes of ports, their links and their transceivers. */
#ifndef ZEL_PORT_STATES_H
#define ZEL_PORT_STATES_H

#include "zel/base.h"

ZEL_EXTERN_C_BEGIN

/** A link speed. The numbering is not in speed order. */
typedef enum zel_linkspeed_e ZEL_ENUM_BASE {
    ZEL_LINKSPEED_UNKNOWN = 0,
    ZEL_LINKSPEED_1GIG = 1,
    ZEL_LINKSPEED_2GIG = 2,
    ZEL_LINKSPEED_4GIG = 3,
    ZEL_LINKSPEED_10GIG = 4,
    ZEL_LINKSPEED_8GIG = 5,
    ZEL_LINKSPEED_10MEG = 6,
    ZEL_LINKSPEED_100MEG = 7,
    ZEL_LINKSPEED_20GIG = 8,
    ZEL_LINKSPEED_AUTO = 254,
    ZEL_LINKSPEED_OTHER = 255
} ZEL_LINKSPEED_T;

/** The I/O stream guard of a port. */
typedef enum zel_iosg_mode_e ZEL_ENUM_BASE {
    ZEL_IOSG_UNKNOWN = 0,
    ZEL_IOSG_ENABLE = 1,
    ZEL_IOSG_DISABLE = 2,
    ZEL_IOSG_AUTO = 3,
    ZEL_IOSG_OTHER = 255
} ZEL_IOSG_MODE_T;

/** The hardware class of a port. */
typedef enum zel_port_hwtype_e ZEL_ENUM_BASE {
    ZEL_PHWT_UNKNOWN = 0,
    ZEL_PHWT_GL = 1,
    ZEL_PHWT_EX = 2,
    ZEL_PHWT_EXG = 3,
    ZEL_PHWT_OTHER = 255
} ZEL_PORT_HWTYPE_T;

/** Which switches may form an ISL through a port. */
typedef enum zel_islsecurity_e ZEL_ENUM_BASE {
    ZEL_IS_UNKNOWN = 0,
    ZEL_IS_NONE = 1,
    ZEL_IS_ANY = 3,
    ZEL_IS_OURS = 4,
    ZEL_IS_OTHER = 255
} ZEL_ISLSECURITY_T;

/** The load-balancing policy of a TF port. */
typedef enum zel_tf_balancing_e ZEL_ENUM_BASE {
    ZEL_TFB_UNKNOWN = 0,
    ZEL_TFB_NONE = 1,
    ZEL_TFB_MOSTRECENT = 2,
    ZEL_TFB_OTHER = 255
} ZEL_TF_BALANCING_T;

/** Whether a port's link is up. */
typedef enum zel_linkstate_e ZEL_ENUM_BASE {
    ZEL_LINKSTATE_UNKNOWN = 0,
    ZEL_LINKSTATE_ACTIVE = 1,
    ZEL_LINKSTATE_INACTIVE = 2,
    ZEL_LINKSTATE_OTHER = 255
} ZEL_LINKSTATE_T;

/** The connection state of an E_Port. */
typedef enum zel_eport_connstate_e ZEL_ENUM_BASE {
    ZEL_ECS_UNKNOWN = 0,
    ZEL_ECS_ISOLATED = 1,
    ZEL_ECS_CONNECTED = 2,
    ZEL_ECS_CONNECTING = 3,
    ZEL_ECS_NONE = 4,
    ZEL_ECS_OTHER = 255
} ZEL_EPORT_CONNSTATE_T;

/** The performance tuning in effect on a port. A text the library does not know reads as UNKNOWN. */
typedef enum zel_perftuning_mode_e ZEL_ENUM_BASE {
    ZEL_PTM_UNKNOWN = 0,
    ZEL_PTM_NORMAL = 1,
    ZEL_PTM_MFS = 2,
    ZEL_PTM_LCF = 3,
    ZEL_PTM_VI = 4,
    ZEL_PTM_LCF_VI = 5
} ZEL_PERFTUNING_MODE_T;

/** The package of a transceiver. */
typedef enum zel_transceivertype_e ZEL_ENUM_BASE {
    ZEL_PMT_UNKNOWN = 0,
    ZEL_PMT_GBIC = 1,
    ZEL_PMT_EMBEDDED = 2,
    ZEL_PMT_GLM = 3,
    ZEL_PMT_SFP = 4,
    ZEL_PMT_XFP = 5,
    ZEL_PMT_X2 = 6,
    ZEL_PMT_XPAK = 7,
    ZEL_PMT_XENPAK = 8,
    ZEL_PMT_NOT_INSTALLED = 254,
    ZEL_PMT_OTHER = 255
} ZEL_TRANSCEIVERTYPE_T;

/** How a transceiver's diagnostic values are calibrated. */
typedef enum zel_ddm_calibration_e ZEL_ENUM_BASE {
    ZEL_DDMC_UNKNOWN = 0,
    ZEL_DDMC_INTERNAL = 1,
    ZEL_DDMC_EXTERNAL = 2,
    ZEL_DDMC_OTHER = 255
} ZEL_DDM_CALIBRATION_T;

/** How a transceiver measures its receive power. */
typedef enum zel_ddm_power_measurement_type_e ZEL_ENUM_BASE {
    ZEL_DDMP_UNKNOWN = 0,
    ZEL_DDMP_OMA = 1,
    ZEL_DDMP_AVERAGE = 2,
    ZEL_DDMP_OTHER = 255
} ZEL_DDM_POWER_MEASUREMENT_TYPE_T;

/** Where a transceiver sensor's value stands against its thresholds. */
typedef enum zel_ddm_sensor_status_e ZEL_ENUM_BASE {
    ZEL_DDMS_UNKNOWN = 0,
    ZEL_DDMS_HIGHALARM = 1,
    ZEL_DDMS_HIGHWARNING = 2,
    ZEL_DDMS_NORMAL = 3,
    ZEL_DDMS_LOWWARNING = 4,
    ZEL_DDMS_LOWALARM = 5,
    ZEL_DDMS_OTHER = 255
} ZEL_DDM_SENSOR_STATUS_T;

ZEL_EXTERN_C_END

#endif
