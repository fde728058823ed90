/* Result codes. Every public operation reports its outcome as a ZEL_RESULT_T: ZEL_SUCCESS (0) or a
 * failure. Values 0 to 257 are the library's own; 4096 + n is the switch's SML error number n. No value
 * ever moves. */
#ifndef ZEL_RESULT_H
#define ZEL_RESULT_H

#include "zel/base.h"

/** The result codes as rows X(value, enumerator, text), in value order; the text is what zel_strerror()
 *  gives. */
/* clang-format off */
#define ZEL_RESULT_CODES(X) \
    X(0, ZEL_SUCCESS, "No Error") \
    X(1, ZEL_ERR_FAILED, "Error") \
    X(2, ZEL_ERR_MEMORY_ALLOC_ERROR, "Memory allocation error") \
    X(3, ZEL_ERR_INVALID_PARAMETER, "Invalid parameter") \
    X(4, ZEL_ERR_COMMAND_NOT_SUPPORTED, "Command not supported") \
    X(5, ZEL_ERR_SYNCH_FAILURE, "Synchronization command failed") \
    X(6, ZEL_ERR_CFG_NOT_SUPPORTED, "Configuration not supported") \
    X(7, ZEL_ERR_INVALID_HANDLE, "Invalid connection handle") \
    X(8, ZEL_ERR_INVALID_INSTANCE, "Instance ID out of range") \
    X(9, ZEL_ERR_INVALID_VALUE, "Parameter value out of range") \
    X(10, ZEL_ERR_STRING_TOO_LARGE, "String parameter too large for buffer") \
    X(11, ZEL_ERR_INVALID_CONFIG, "Parameter invalid in current configuration") \
    X(12, ZEL_ERR_NOT_SUPERUSER, "Command requires superuser") \
    X(13, ZEL_ERR_NOT_ADMINISTRATOR, "Command requires admin privileges") \
    X(14, ZEL_ERR_NOT_SUPPORTED_BY_MODE, "Command not supported by switch operating mode") \
    X(15, ZEL_ERR_TO_MANY_ITEMS, "Too many items for container") \
    X(16, ZEL_ERR_INCARNATION_CHANGED, "List changed while retrieving") \
    X(17, ZEL_ERR_BUFFER_TOO_SMALL, "Supplied buffer too small") \
    X(18, ZEL_ERR_NO_DATA, "No data returned") \
    X(19, ZEL_ERR_NOT_ALLOWED_FOR_PORT_TYPE, "Not allowed for port type") \
    X(20, ZEL_ERR_EVENT_WAIT_TIMEOUT, "Expected event not received before timout.") \
    X(21, ZEL_ERR_ADMINMODE_MISMATCH, "The requested operation is incompatible with the current state") \
    X(22, ZEL_ERR_DEFERRED_MODE_ACTIVE, "This function is not available in Deferred-Activation mode.") \
    X(23, ZEL_ERR_DEFERRED_ADMIN_NESTING, "More than one request-admin or release-admin has been issued.") \
    X(32, ZEL_ERR_INVALID_IPADDRESS, "Invalid IP Address") \
    X(33, ZEL_ERR_INVALID_WWN, "Invalid WWN") \
    X(34, ZEL_ERR_INVALID_LOGIN, "Invalid login") \
    X(35, ZEL_ERR_INVALID_TARGET, "Specified WWN not found") \
    X(36, ZEL_ERR_INVALID_CONNDATA, "Connection data invalid") \
    X(37, ZEL_ERR_NO_RESPONSE, "No response") \
    X(38, ZEL_ERR_INVALID_RESPONSE, "Invalid response") \
    X(39, ZEL_ERR_NO_SWITCH_AT_ADDR, "Unable to open connection to switch") \
    X(40, ZEL_ERR_CONNECTION_LOST, "Connection no longer valid") \
    X(41, ZEL_ERR_CONN_NOT_OUT_OF_BAND, "This is not an out-out-band switch connection") \
    X(64, ZEL_ERR_SOCKET_OPEN_FAILURE, "Error opening socket") \
    X(65, ZEL_ERR_SOCKET_BIND_FAILURE, "Error binding socket") \
    X(66, ZEL_ERR_SOCKET_SEND_FAILURE, "Error sending on socket") \
    X(67, ZEL_ERR_SOCKET_FAILURE, "Socket error") \
    X(68, ZEL_ERR_SOCKET_CONNECT_FAILURE, "Unable to open TCP connection") \
    X(69, ZEL_ERR_SOCKET_LISTEN_FAILURE, "Socket listen failed") \
    X(70, ZEL_ERR_SOCKET_SELECT_FAILURE, "select() on socket failed") \
    X(71, ZEL_ERR_FTP_FAILED, "FTP error") \
    X(72, ZEL_ERR_TFTP_FAILED, "TFTP error") \
    X(80, ZEL_ERR_MSGHDR_UNKNOWN_MSG, "Message not recognized by switch") \
    X(81, ZEL_ERR_MSGHDR_BAD_DATA, "Message contains invalid parameters") \
    X(82, ZEL_ERR_MSGHDR_UNROUTABLE, "Switch can't forward message to target") \
    X(83, ZEL_ERR_MSGHDR_NOT_LOGGED_IN, "Not logged in on connection") \
    X(84, ZEL_ERR_MSGHDR_SWITCH_ERROR, "Switch error handling message") \
    X(85, ZEL_ERR_MSGHDR_INVALID_STATE, "Message invalid for current switch state") \
    X(86, ZEL_ERR_MSGHDR_SESSION_LIMIT, "Session limit reached") \
    X(87, ZEL_ERR_MSGHDR_UNABLE_TO_OPEN, "Internal error opening session") \
    X(96, ZEL_ERR_BAD_SML_CMD, "Invalid/Unrecognised SML") \
    X(97, ZEL_ERR_ILLEGAL_SML_CMD, "Command not allowed through API") \
    X(98, ZEL_ERR_INVALID_SML_CMD_LEN, "Invalid SML length") \
    X(99, ZEL_ERR_ADMIN_RIGHTS_REQUIRED, "Admin mode required") \
    X(100, ZEL_ERR_ADMIN_LOCKED, "Admin mode held by another session") \
    X(101, ZEL_ERR_MISSING_SML_RESPONSE, "No data in SML reponse") \
    X(102, ZEL_ERR_SYSTEM_MGR_ERROR, "Switch error handling SML") \
    X(103, ZEL_ERR_SML_END_OF_LIST, "End of SML list") \
    X(128, ZEL_ERR_USER_NOT_FOUND, "User not found") \
    X(129, ZEL_ERR_USER_ALREADY_EXISTS, "User already exists") \
    X(130, ZEL_ERR_INVALID_FIRMWARE_IMAGE, "Invalid firmware image") \
    X(131, ZEL_ERR_NOT_SUPPORTED_BY_BLADE, "Not supported by blade type") \
    X(132, ZEL_ERR_DEVICE_NOT_FOUND, "Device not found") \
    X(133, ZEL_ERR_SUBSTATE_OVERRIDEN, "Blade/port state overridden by switch/blade state") \
    X(134, ZEL_ERR_INVALID_DATE, "Invalid date") \
    X(135, ZEL_ERR_INVALID_CREDIT_VALUE, "Invalid credit value") \
    X(144, ZEL_ERR_NS_GETALLNEXT_REJECTED, "SML Nameserver get all rejected") \
    X(160, ZEL_ERR_ZONE_FAILED, "Zoning command failed") \
    X(161, ZEL_ERR_ZONESET_ALREADY_EXISTS, "Zoneset already exists") \
    X(162, ZEL_ERR_ZONE_ALREADY_EXISTS, "Zone already exists") \
    X(163, ZEL_ERR_MEMBER_ALREADY_EXISTS, "Zone member already exists") \
    X(164, ZEL_ERR_ZONESET_NOT_FOUND, "Zoneset not found") \
    X(165, ZEL_ERR_ZONE_NOT_FOUND, "Zone not found") \
    X(166, ZEL_ERR_MEMBER_NOT_FOUND, "Zone member not found") \
    X(167, ZEL_ERR_NO_ACTIVE_ZONESET, "No active zoneset") \
    X(168, ZEL_ERR_INVALID_MEMBER_TYPE, "Invalid zone member type") \
    X(169, ZEL_ERR_INVALID_NAME, "Invalid name") \
    X(170, ZEL_ERR_OBJECT_LIMIT_EXCEEDED, "Zoning element limit exceeded") \
    X(171, ZEL_ERR_CANNOT_EDIT_ACTIVE_ZN, "Can't edit active zoneset") \
    X(172, ZEL_ERR_ZONE_ALIAS_ALREADY_EXISTS, "Zone alias already exists") \
    X(192, ZEL_ERR_INVALID_PORT_STATE, "Invalid port state") \
    X(193, ZEL_ERR_NO_TEST_TO_CANCEL, "Error canceling port test") \
    X(194, ZEL_ERR_PORT_TEST_IN_PROGRESS, "Port test running") \
    X(195, ZEL_ERR_INVALID_FRAME_SIZE, "Invalid frame size") \
    X(196, ZEL_ERR_INVALID_BLADE_STATE, "Invalid blade state") \
    X(197, ZEL_ERR_INVALID_SWITCH_STATE, "Invalid switch state") \
    X(208, ZEL_ERR_HOTRESET_BS_ERROR, "Boot structure error during hot reset") \
    X(209, ZEL_ERR_HOTRESET_FS_ERROR, "File system error during hot reset") \
    X(210, ZEL_ERR_HOTRESET_HDR_ERROR, "Image header error during hot reset") \
    X(211, ZEL_ERR_HOTRESET_BAD_VERSION, "Can't hot reset this firmware version") \
    X(212, ZEL_ERR_HOTRESET_BAD_RAMDISK, "Ramdisk error during hot reset") \
    X(213, ZEL_ERR_HOTRESET_MEM_ERROR, "Not enough memory for hot reset") \
    X(214, ZEL_ERR_HOTRESET_GUNZIP_ERROR, "gunzip error during hot reset") \
    X(215, ZEL_ERR_HOTRESET_COMM_ERROR, "Event/message error during hot reset") \
    X(216, ZEL_ERR_HOTRESET_NOT_RUNNING, "Switch initialization not complete for hot reset") \
    X(217, ZEL_ERR_HOTRESET_TIMEDOUT, "TImeout during hot reset") \
    X(218, ZEL_ERR_HOTRESET_APP_ERROR, "Internal error during hot reset") \
    X(224, ZEL_ERR_SEC_MGMT_ERROR, "Security management error") \
    X(225, ZEL_ERR_DUPLICATE_OBJECT, "Duplicate object") \
    X(226, ZEL_ERR_SEC_SET_NOT_FOUND, "Security set not found") \
    X(227, ZEL_ERR_SEC_GROUP_NOT_FOUND, "Security group not found") \
    X(228, ZEL_ERR_SEC_MEMBER_NOT_FOUND, "Security group memeber not found") \
    X(229, ZEL_ERR_SEC_DUP_GROUP_TYPES, "Group type already exists in group") \
    X(230, ZEL_ERR_NO_ACTIVE_SECURITYSET, "No active security set") \
    X(240, ZEL_ERR_SSL_FAILED, "SSL error") \
    X(241, ZEL_ERR_SSL_NOT_INITIALIZED, "Error initializing SSL") \
    X(242, ZEL_ERR_SSL_INVALID_RAND_FILE, "SSL error - bad random seed file") \
    X(243, ZEL_ERR_SSL_NEGOTIATION, "SSL negotiation failure") \
    X(256, ZEL_ERR_CREATE_SUPPORT_FAILED, "Failed to create support file on switch.") \
    X(257, ZEL_ERR_IMAGE_UNPACK_FAILED, "Firmware image unpack failed.") \
    X(4096, ZEL_SMLERR_START, "SML: Success") \
    X(4096, ZEL_SMLERR_SUCCESS, "SML: Success") \
    X(4097, ZEL_SMLERR_NOT_ADMIN, "Not admin") \
    X(4098, ZEL_SMLERR_CATAGORY_NOT_FOUND, "Category not available in Switch Management") \
    X(4099, ZEL_SMLERR_COMPONENT_NOT_FOUND, "Component not found") \
    X(4100, ZEL_SMLERR_ATTRIBUTE_NOT_FOUND, "Attribute not found") \
    X(4101, ZEL_SMLERR_BAD_VALUE, "Bad value") \
    X(4102, ZEL_SMLERR_BAD_INSTANCE, "Bad instance") \
    X(4103, ZEL_SMLERR_NO_SESSION, "No session") \
    X(4104, ZEL_SMLERR_OPER_SET, "Oper attributes cannot be set") \
    X(4105, ZEL_SMLERR_COMMAND_GET, "Cmd attributes cannot be read") \
    X(4106, ZEL_SMLERR_OPTIONS_SET, "Cannot get Notify's") \
    X(4107, ZEL_SMLERR_MFG_MODE_REQUIRED, "MFG mode required") \
    X(4108, ZEL_SMLERR_RANGE_SET, "Range attributes cannot be set") \
    X(4109, ZEL_SMLERR_ILLEGAL_CODE, "Illegal code") \
    X(4110, ZEL_SMLERR_SEND_ERROR, "Send error") \
    X(4111, ZEL_SMLERR_HSB_ERROR, "HSB error") \
    X(4112, ZEL_SMLERR_TIMEOUT, "Timeout") \
    X(4113, ZEL_SMLERR_SESSION_NOT_OPEN, "Session not open") \
    X(4114, ZEL_SMLERR_NOT_AUTHENTICATED, "Not authenticated") \
    X(4115, ZEL_SMLERR_NO_SESSIONS_LEFT, "No sessions left") \
    X(4116, ZEL_SMLERR_NOT_INITIALIZED, "Not initialized") \
    X(4117, ZEL_SMLERR_ALREADY_ADMIN, "Already admin") \
    X(4118, ZEL_SMLERR_DS_DECODE_ERROR, "DS decode error") \
    X(4119, ZEL_SMLERR_OUT_OF_MEMORY, "Out of memory") \
    X(4120, ZEL_SMLERR_END_OF_LIST, "End of list") \
    X(4121, ZEL_SMLERR_RESERVED_CONFIG_NAME, "Reserved config name") \
    X(4122, ZEL_SMLERR_TOO_MANY_CONFIGS, "Too many configs") \
    X(4123, ZEL_SMLERR_ALREADY_IN_CONFIG_MODE, "Already in config mode") \
    X(4124, ZEL_SMLERR_ERROR_OPENING_CONFIG, "Error opening config") \
    X(4125, ZEL_SMLERR_DS_SEND_ERROR, "DS send error") \
    X(4126, ZEL_SMLERR_NOT_EDIT, "Not in edit mode") \
    X(4127, ZEL_SMLERR_IN_EDIT, "Edit already in progress") \
    X(4128, ZEL_SMLERR_NO_CONFIG, "No config") \
    X(4129, ZEL_SMLERR_CONFIG_ACTIVE, "Config active") \
    X(4130, ZEL_SMLERR_PA_SEND_ERROR, "PA send error") \
    X(4131, ZEL_SMLERR_REQ_TIMEOUT, "Request timeout") \
    X(4132, ZEL_SMLERR_NS_SEND_ERROR, "NS send error") \
    X(4133, ZEL_SMLERR_NS_DECODE_ERROR, "NS decode error") \
    X(4134, ZEL_SMLERR_DEFAULT_CONFIG, "The default configuration cannot be changed") \
    X(4135, ZEL_SMLERR_INVALID_CONFIG, "Invalid config") \
    X(4136, ZEL_SMLERR_ILLEGAL_CONFIG_COPY, "Illegal config copy") \
    X(4137, ZEL_SMLERR_NO_SETUP, "No setup") \
    X(4138, ZEL_SMLERR_SETUP_NULL, "Setup data missing") \
    X(4139, ZEL_SMLERR_SETUP_SAVE_ERROR, "Setup save error") \
    X(4140, ZEL_SMLERR_NOT_MFG_ADMIN, "Not MFG admin") \
    X(4141, ZEL_SMLERR_REQ_MESSAGE_TOO_LONG, "Request message too long") \
    X(4142, ZEL_SMLERR_RSP_MESSAGE_TOO_LONG, "Response message too long") \
    X(4143, ZEL_SMLERR_EP_SEND_ERROR, "EP send error") \
    X(4144, ZEL_SMLERR_EP_DECODE_ERROR, "EP decode error") \
    X(4145, ZEL_SMLERR_EP_EMPTY_LSDB_RECORD, "EP empty LSDB record") \
    X(4146, ZEL_SMLERR_CMON_OPERATION_ERROR, "CMON operation error") \
    X(4147, ZEL_SMLERR_CONFIG_ACT_IN_PROGRESS, "Config activation in progress") \
    X(4148, ZEL_SMLERR_ZONESET_ALREADY_EXISTS, "Zone set already exists") \
    X(4149, ZEL_SMLERR_ZONESET_DOES_NOT_EXIST, "Zone set does not exist") \
    X(4150, ZEL_SMLERR_ZONESET_NOT_EDIT, "Zone set not in edit mode") \
    X(4151, ZEL_SMLERR_ZONESET_SAVE_REJECTED, "Zone set save rejected") \
    X(4152, ZEL_SMLERR_ZONESET_ACT_REJECTED, "Zone set activation rejected") \
    X(4153, ZEL_SMLERR_ZONE_ALREADY_EXISTS, "Zone already exists") \
    X(4154, ZEL_SMLERR_ZONE_DOES_NOT_EXIST, "Zone does not exist") \
    X(4155, ZEL_SMLERR_ZONE_NOT_IN_ZONESET, "Zone not in zone set") \
    X(4156, ZEL_SMLERR_ZONE_NOT_EDIT, "Zone not in edit mode") \
    X(4157, ZEL_SMLERR_ZONE_SAVE_REJECTED, "Zone save rejected") \
    X(4158, ZEL_SMLERR_ZONING_CANNOT_SAVE, "Zoning cannot save") \
    X(4159, ZEL_SMLERR_ZONING_SEND_ERROR, "Zoning send error") \
    X(4160, ZEL_SMLERR_ZONING_CANNOT_CLEAR, "Zoning cannot clear") \
    X(4161, ZEL_SMLERR_MEMBER_PORT_NOT_FOUND, "Member port not found") \
    X(4162, ZEL_SMLERR_NOT_ZONING_EDIT, "Not in zoning edit mode") \
    X(4163, ZEL_SMLERR_IN_ZONING_EDIT, "Zoning edit in progress") \
    X(4164, ZEL_SMLERR_BAD_SESSION, "Attempted SML querry to an illegal session") \
    X(4165, ZEL_SMLERR_ZONE_MEMBER_DUPLICATE, "Zone member duplicate") \
    X(4166, ZEL_SMLERR_DIAG_SEND_ERROR, "DIAG send error") \
    X(4167, ZEL_SMLERR_DIAG_DECODE_ERROR, "DIAG decode error") \
    X(4168, ZEL_SMLERR_ZONESET_NOT_ACTIVE, "Zone set not active") \
    X(4169, ZEL_SMLERR_ZONING_CANNOT_RESET, "Zoning cannot reset") \
    X(4170, ZEL_SMLERR_ALREADY_IN_SETUP_MODE, "Already in setup mode") \
    X(4171, ZEL_SMLERR_NOT_IN_SETUP_MODE, "Not in setup mode") \
    X(4172, ZEL_SMLERR_IN_SETUP_MODE, "In setup mode") \
    X(4173, ZEL_SMLERR_ILLEGAL_CHARACTER, "Illegal character") \
    X(4174, ZEL_SMLERR_ALIAS_DOES_NOT_EXIST, "Alias does not exist") \
    X(4175, ZEL_SMLERR_ALIAS_ALREADY_EXISTS, "Alias already exist") \
    X(4176, ZEL_SMLERR_ALIAS_NOT_EDIT, "Alias not in edit mode") \
    X(4177, ZEL_SMLERR_ALIAS_MEMBER_DUPLICATE, "Alias member duplicate") \
    X(4178, ZEL_SMLERR_ALREADY_IN_ZONING_EDIT, "Already in zoning edit") \
    X(4179, ZEL_SMLERR_OPERATION_NOT_ALLOWED, "Operation not allowed") \
    X(4180, ZEL_SMLERR_USER_NOT_FOUND, "User not found") \
    X(4181, ZEL_SMLERR_DUPLICATE_USER, "Duplicate user") \
    X(4182, ZEL_SMLERR_CMON_SEND_ERROR, "CMON send error") \
    X(4183, ZEL_SMLERR_MAX_USERS_REACHED, "Maximum users reached") \
    X(4184, ZEL_SMLERR_CMON_DECODE_ERROR, "CMON decode error") \
    X(4185, ZEL_SMLERR_INVALID_PASSWORD, "Invalid password") \
    X(4186, ZEL_SMLERR_NO_ADMIN_AUTHORITY, "No admin authority") \
    X(4187, ZEL_SMLERR_RESERVED_USERNAME, "Reserved username") \
    X(4188, ZEL_SMLERR_CANNOT_DELETE_ADMIN, "Cannot delete admin") \
    X(4189, ZEL_SMLERR_EP_EMPTY_STEER_TABLE, "EP empty steer table") \
    X(4190, ZEL_SMLERR_EP_INVALID_STEER_PORT, "EP invalid steer port") \
    X(4191, ZEL_SMLERR_PORT_NOT_IN_DIAG_STATE, "Port not in DIAG state") \
    X(4192, ZEL_SMLERR_NOT_IN_ADMIN, "Not in admin") \
    X(4193, ZEL_SMLERR_CANNOT_DELETE_OEM, "Cannot delete OEM") \
    X(4194, ZEL_SMLERR_PORT_TEST_IN_PROGRESS, "Port test in progress") \
    X(4195, ZEL_SMLERR_OPERATION_NOT_ON_DONOR, "Operation not on donor") \
    X(4196, ZEL_SMLERR_NO_ACTIVE_ZONESET, "No active zone set") \
    X(4197, ZEL_SMLERR_CONFIG_NOT_ALLOWED, "Config not allowed") \
    X(4198, ZEL_SMLERR_OUT_OF_DISK_SPACE, "Out of disk space") \
    X(4199, ZEL_SMLERR_ALREADY_RECONFIGURING, "Already reconfiguring") \
    X(4200, ZEL_SMLERR_BACKUP_IN_PROGRESS, "Backup in progress") \
    X(4201, ZEL_SMLERR_RESTORE_IN_PROGRESS, "Restore in progress") \
    X(4202, ZEL_SMLERR_FILE_DOES_NOT_EXIST, "File does not exist") \
    X(4203, ZEL_SMLERR_ILLEGAL_DOMAIN_ID, "Illegal domain ID") \
    X(4204, ZEL_SMLERR_RESTORE_INVALID_PKG, "Restore invalid pkg") \
    X(4205, ZEL_SMLERR_CMON_DATE_INVALID, "Invalid Date string - must be in form MMDDhhmmCCYY") \
    X(4206, ZEL_SMLERR_CMON_HWCLOCK_ERROR, "CMON hardware clock error") \
    X(4207, ZEL_SMLERR_ZONING_LOCK_PROBLEM, "Zoning lock problem") \
    X(4208, ZEL_SMLERR_ZONING_UNLOCK_PROBLEM, "Zoning unlock problem") \
    X(4209, ZEL_SMLERR_PORT_NOT_ONLINE_STATE, "Port not online state") \
    X(4210, ZEL_SMLERR_ILLEGAL_RUNNING_TYPE, "Illegal running type") \
    X(4211, ZEL_SMLERR_SERIAL_PROM_PROBLEM, "Serial PROM problem") \
    X(4212, ZEL_SMLERR_IMAGE_UNPACK_ERROR, "Image unpack error") \
    X(4213, ZEL_SMLERR_OEM_NOT_ALLOWED, "OEM not allowed") \
    X(4214, ZEL_SMLERR_IMAGE_BUSY, "Image busy") \
    X(4215, ZEL_SMLERR_MAX_ZONESETS, "Maximum zone sets") \
    X(4216, ZEL_SMLERR_MAX_ZONES, "Maximum zones") \
    X(4217, ZEL_SMLERR_MAX_ALIASES, "Maximum aliases") \
    X(4218, ZEL_SMLERR_MAX_MEMBERS_PER_ZONE, "Maximum members per zone") \
    X(4219, ZEL_SMLERR_MAX_MEMBERS_PER_ALIAS, "Maximum members per alias") \
    X(4220, ZEL_SMLERR_MAX_TOTAL_MEMBERS, "Maximum total members") \
    X(4221, ZEL_SMLERR_TEST_NOT_IN_PROGRESS, "Test not in progress") \
    X(4222, ZEL_SMLERR_IMAGE_CLEANUP_ERROR, "Image cleanup error") \
    X(4223, ZEL_SMLERR_IMAGE_LIST_ERROR, "Image list error") \
    X(4224, ZEL_SMLERR_POST_FAILURE, "POST failure") \
    X(4225, ZEL_SMLERR_SER_PROM_WRITE_ERROR, "SER PROM write error") \
    X(4226, ZEL_SMLERR_SWITCH_NOT_ONLINE, "Switch not online") \
    X(4227, ZEL_SMLERR_CMON_INVALID_CENTURY, "CMON invalid century") \
    X(4228, ZEL_SMLERR_CMON_INVALID_YEAR, "CMON invalid year") \
    X(4229, ZEL_SMLERR_CMON_INVALID_MONTH, "CMON invalid month") \
    X(4230, ZEL_SMLERR_CMON_INVALID_DAY, "CMON invalid day") \
    X(4231, ZEL_SMLERR_CMON_INVALID_HOUR, "CMON invalid hour") \
    X(4232, ZEL_SMLERR_CMON_INVALID_MINUTE, "CMON invalid minute") \
    X(4233, ZEL_SMLERR_DEVICE_BYPASS_FAILED, "Device bypass failed") \
    X(4234, ZEL_SMLERR_DEVICE_ENABLE_FAILED, "Device enable failed") \
    X(4235, ZEL_SMLERR_INVALID_FRAME_SIZE, "Invalid frame size") \
    X(4236, ZEL_SMLERR_INVALID_F_FRAME_SIZE, "Invalid frame size for F_PORT test - max of 256 bytes") \
    X(4237, ZEL_SMLERR_MS_SEND_ERROR, "MS send error") \
    X(4238, ZEL_SMLERR_MS_DECODE_ERROR, "MS decode error") \
    X(4239, ZEL_SMLERR_BLADE_ERROR, "Blade error") \
    X(4240, ZEL_SMLERR_BLADE_NOT_ONLINE, "Blade not online") \
    X(4241, ZEL_SMLERR_BLADE_NOT_IN_DIAG, "Blade not in DIAG") \
    X(4242, ZEL_SMLERR_BLADE_NOT_INSTALLED, "Blade not installed") \
    X(4243, ZEL_SMLERR_DS_REMOVE_ERROR, "DS remove error") \
    X(4244, ZEL_SMLERR_NOTIFY_GET, "Notify attributes cannot be read") \
    X(4245, ZEL_SMLERR_BAD_CREDIT, "Credit assignment must be in increments of 11") \
    X(4246, ZEL_SMLERR_RESTORE_BOARD_TYPE, "Restore file is for another board type") \
    X(4247, ZEL_SMLERR_ZONESET_ACT_ERROR, "Zone set activation error") \
    X(4248, ZEL_SMLERR_ALUT_LIST_FAILED, "ALUT list failed") \
    X(4249, ZEL_SMLERR_NOT_TL_PORT, "Not TL port") \
    X(4250, ZEL_SMLERR_SPROM_CRC_ERROR, "SPROM CRC error") \
    X(4251, ZEL_SMLERR_MAX_ZONES_IN_ZONESETS, "Maximum zones in zone sets") \
    X(4252, ZEL_SMLERR_ZONESET_DEACT_ERROR, "Zone set deactivation error") \
    X(4253, ZEL_SMLERR_TEMP_SETTING, "Temperature setting error - Warning must be <= Failure setting") \
    X(4254, ZEL_SMLERR_BLADE_SLOT_EMPTY, "Blade slot empty") \
    X(4255, ZEL_SMLERR_BLADE_SLOT_FULL, "Blade slot full") \
    X(4256, ZEL_SMLERR_BLADE_HOTSWAP_ERROR, "Blade hotswap error") \
    X(4257, ZEL_SMLERR_BLADE_HOTSWAP_PROC, "Blade hot swap in progress") \
    X(4258, ZEL_SMLERR_ADMIN_LOCKED, "Admin locked") \
    X(4259, ZEL_SMLERR_BLADE_HOTSWAP_FAILED, "Blade hotswap failed") \
    X(4260, ZEL_SMLERR_EXCEED_SPROM_SIZE, "Exceed SPROM size") \
    X(4261, ZEL_SMLERR_IP_PING_IN_PROCESS, "IP ping in process") \
    X(4262, ZEL_SMLERR_SEC_SET_ALREADY_EXISTS, "Security set already exists") \
    X(4263, ZEL_SMLERR_SEC_SET_DOES_NOT_EXIST, "Security set does not exist") \
    X(4264, ZEL_SMLERR_SEC_SET_NOT_EDIT, "Security set not in edit mode") \
    X(4265, ZEL_SMLERR_SEC_SET_SAVE_REJECTED, "Security set save rejected") \
    X(4266, ZEL_SMLERR_SEC_SET_ACT_REJECTED, "Security set activation rejected") \
    X(4267, ZEL_SMLERR_GROUP_ALREADY_EXISTS, "Group already exists") \
    X(4268, ZEL_SMLERR_GROUP_DOES_NOT_EXIST, "Group does not exist") \
    X(4269, ZEL_SMLERR_GROUP_NOT_IN_SEC_SET, "Group not in security set") \
    X(4270, ZEL_SMLERR_GROUP_NOT_EDIT, "Group not in edit mode") \
    X(4271, ZEL_SMLERR_SEC_CANNOT_SAVE, "Security cannot save") \
    X(4272, ZEL_SMLERR_SEC_SEND_ERROR, "Security send error") \
    X(4273, ZEL_SMLERR_SEC_CANNOT_CLEAR, "Security cannot clear") \
    X(4274, ZEL_SMLERR_SEC_MEMBER_NOT_FOUND, "Security member not found") \
    X(4275, ZEL_SMLERR_NOT_SEC_EDIT, "Not in security edit mode") \
    X(4276, ZEL_SMLERR_IN_SEC_EDIT, "Security edit in progress") \
    X(4277, ZEL_SMLERR_SEC_MEMBER_DUPLICATE, "Security member duplicate") \
    X(4278, ZEL_SMLERR_SEC_SET_NOT_ACTIVE, "Security set not active") \
    X(4279, ZEL_SMLERR_SECURITY_CANNOT_RESET, "Security cannot reset") \
    X(4280, ZEL_SMLERR_MAX_SEC_SETS, "Maximum security sets") \
    X(4281, ZEL_SMLERR_MAX_GROUPS, "Maximum groups") \
    X(4282, ZEL_SMLERR_MAX_MEMBERS_PER_GROUP, "Maximum members per group") \
    X(4283, ZEL_SMLERR_MAX_TOTAL_SEC_MEMBERS, "Maximum total security members") \
    X(4284, ZEL_SMLERR_SEC_SET_ACT_ERROR, "Security set activation error") \
    X(4285, ZEL_SMLERR_SEC_SET_DEACT_ERROR, "Security set deactivation error") \
    X(4286, ZEL_SMLERR_SECURITY_SEND_ERROR, "Security send error") \
    X(4287, ZEL_SMLERR_ALREADY_IN_SEC_EDIT, "Already in security edit") \
    X(4288, ZEL_SMLERR_NO_ACTIVE_SEC_SET, "No active security set") \
    X(4289, ZEL_SMLERR_GROUP_NOT_UNIQUE, "Group not unique") \
    X(4290, ZEL_SMLERR_CANNOT_CHANGE_GROUP, "Cannot change group") \
    X(4291, ZEL_SMLERR_NDCLA_BS_ERROR, "NDCLA bs error") \
    X(4292, ZEL_SMLERR_NDCLA_FS_ERROR, "NDCLA fs error") \
    X(4293, ZEL_SMLERR_NDCLA_HDR_ERROR, "NDCLA hdr error") \
    X(4294, ZEL_SMLERR_NDCLA_BAD_VERSION, "NDCLA bad version") \
    X(4295, ZEL_SMLERR_NDCLA_BAD_RAMDISK, "NDCLA bad ramdisk") \
    X(4296, ZEL_SMLERR_NDCLA_MEM_ERROR, "NDCLA mem error") \
    X(4297, ZEL_SMLERR_NDCLA_GUNZIP_ERROR, "NDCLA gunzip error") \
    X(4298, ZEL_SMLERR_NDCLA_COMM_ERROR, "NDCLA comm error") \
    X(4299, ZEL_SMLERR_NDCLA_NOT_RUNNING, "NDCLA not running") \
    X(4300, ZEL_SMLERR_NDCLA_TIMEDOUT, "NDCLA timedout") \
    X(4301, ZEL_SMLERR_APP_ERROR, "App error") \
    X(4302, ZEL_SMLERR_BASTEL_ERROR, "Error encountered while accessing Bastel") \
    X(4303, ZEL_SMLERR_VPD_PROBLEM, "VPD problem") \
    X(4304, ZEL_SMLERR_IN_DIAG_MODE, "In DIAG mode") \
    X(4305, ZEL_SMLERR_SESSION_RESERVED, "Session reserved") \
    X(4306, ZEL_SMLERR_MUST_AUTOSAVE_ZONING, "Must autosave zoning") \
    X(4307, ZEL_SMLERR_DUPLICATE_TRAP_INFO, "Duplicate trap info") \
    X(4308, ZEL_SMLERR_NDCLA_FAILURE, "NDCLA failure") \
    X(4309, ZEL_SMLERR_NOT_SUPERUSER, "Not superuser") \
    X(4310, ZEL_SMLERR_SEC_SET_RESERVED, "Security set reserved") \
    X(4312, ZEL_SMLERR_BAD_LIDOVA_CREDIT, "Credit assignment must be in increments of 15") \
    X(4316, ZEL_SMLERR_INVALID_DEFAULT, "Invalid default") \
    X(4317, ZEL_SMLERR_UBOOT_INSTALL_FAILED, "U-Boot install failed") \
    X(4318, ZEL_SMLERR_PORT_OPER_NOT_ALLOWED, "Port operation not allowed") \
    X(4319, ZEL_SMLERR_RELEASE_ANOTHERS_ADMIN, "Cannot release another session's admin mode") \
    X(4320, ZEL_SMLERR_EXCEEDING_CREDIT_LIMIT, "Exceeding credit limit") \
    X(4321, ZEL_SMLERR_SESSION_ALREADY_OPEN, "Session already open") \
    X(4322, ZEL_SMLERR_NOTIFY_ACK_BAD_FORMAT, "Notify ack bad format") \
    X(4323, ZEL_SMLERR_NTP_DATE_NOT_ALLOWED, "NTP date not allowed") \
    X(4324, ZEL_SMLERR_SUPPORT_IN_PROGRESS, "Support in progress") \
    X(4325, ZEL_SMLERR_EMPTY_ZONING_OBJECT, "Empty zoning object") \
    X(4326, ZEL_SMLERR_BAD_KIVRA_CREDIT, "Credit assignment must be in increments of 7") \
    X(4327, ZEL_SMLERR_NOT_CIM_EDIT, "Not in CIM edit mode") \
    X(4328, ZEL_SMLERR_IN_CIM_EDIT, "CIM edit in progress") \
    X(4329, ZEL_SMLERR_CIM_CANNOT_SAVE, "CIM cannot save") \
    X(4330, ZEL_SMLERR_ALREADY_IN_CIM_EDIT, "Already in CIM edit") \
    X(4331, ZEL_SMLERR_LISTENER_ALREADY_EXISTS, "Listener already exists") \
    X(4332, ZEL_SMLERR_LISTENER_DOES_NOT_EXIST, "Listener does not exist") \
    X(4333, ZEL_SMLERR_SUBSCRIPTION_ALREADY_EXISTS, "Subscription already exists") \
    X(4334, ZEL_SMLERR_SUBSCRIPTION_TYPE_ALREADY_EXISTS, "Subscription type already exists") \
    X(4335, ZEL_SMLERR_SUBSCRIPTION_DOES_NOT_EXIST, "Subscription does not exist") \
    X(4336, ZEL_SMLERR_LISTENER_INVALID_TYPE, "Subscription does not exist") \
    X(4337, ZEL_SMLERR_LISTENER_INVALID_URL, "Listener invalid URL") \
    X(4338, ZEL_SMLERR_SUBSCRIPTION_INVALID_FILTER_ID, "Subscription invalid filter ID") \
    X(4339, ZEL_SMLERR_SUBSCRIPTION_INVALID_ENABLE_STATE, "Subscription invalid enable state") \
    X(4340, ZEL_SMLERR_MAX_LISTENERS, "Maximum listeners") \
    X(4341, ZEL_SMLERR_MAX_SUBSCRIPTIONS, "Maximum subscriptions") \
    X(4342, ZEL_SMLERR_SUBSCRIPTION_NOT_IN_LISTENER, "Subscription not in listener") \
    X(4343, ZEL_SMLERR_MAX_SUBSCRIPTIONS_PER_LISTENER, "Maximum subscriptions per listener") \
    X(4344, ZEL_SMLERR_SWITCH_ONLINE_OPERATION_NOT_ALLOWED, "Switch online operation not allowed") \
    X(4346, ZEL_SMLERR_INTEROP2_DOMAIN_ID_LIMIT, "The configured Domain ID must be in the range of 1-31 for Interop_2 mode") \
    X(4347, ZEL_SMLERR_CMON_TIME_ZONE_SET_INVALID, "CMON time zone set invalid") \
    X(4348, ZEL_SMLERR_MFG_SETUP_LOCKED, "MFG setup locked") \
    X(4350, ZEL_SMLERR_DELETE_FILE_FAILED, "Delete file failed") \
    X(4351, ZEL_SMLERR_USER_AUTH_RADIUS_CANNOT_DISABLE_SSL, "User auth RADIUS cannot disable SSL") \
    X(4352, ZEL_SMLERR_SSL_DISABLED_CANNOT_USER_AUTH_RADIUS, "SSL disabled cannot user auth RADIUS") \
    X(4353, ZEL_SMLERR_INVALID_SECRET_LENGTH, "Invalid Secret Length, Secret must be 16 ascii characters or 32 hex digits") \
    X(4354, ZEL_SMLERR_INTEROP2_ONLINE_NOT_ALLOWED_YET, "Interop_2 online not allowed yet") \
    X(4356, ZEL_SMLERR_NDCLA_TOO_MANY_LOW_PRIORITY_USERS, "NDCLA too many low priority users") \
    X(4357, ZEL_SMLERR_ALREADY_IN_IPTABLES_EDIT, "Already in iptables edit") \
    X(4358, ZEL_SMLERR_IPTABLES_TABLE_DOES_NOT_EXIST, "Iptables table does not exist") \
    X(4359, ZEL_SMLERR_IPTABLES_CHAIN_DOES_NOT_EXIST, "Iptables chain does not exist") \
    X(4360, ZEL_SMLERR_IPTABLES_CHAIN_ALREADY_EXISTS, "Iptables chain already exists") \
    X(4361, ZEL_SMLERR_NOT_IPTABLES_EDIT, "Not in iptables edit mode") \
    X(4362, ZEL_SMLERR_IPTABLES_CANNOT_SAVE, "Iptables cannot save") \
    X(4363, ZEL_SMLERR_IN_IPTABLES_EDIT, "Iptables edit in progress") \
    X(4364, ZEL_SMLERR_IPTABLES_RULE_DOES_NOT_EXIST, "Iptables rule does not exist") \
    X(4365, ZEL_SMLERR_IPTABLES_RULE_ALREADY_EXISTS, "Iptables rule already exists") \
    X(4366, ZEL_SMLERR_IPTABLES_CHAIN_BUILT_IN, "Iptables chain built in") \
    X(4367, ZEL_SMLERR_IPTABLES_CHAIN_REFERENCED, "Iptables chain referenced") \
    X(4368, ZEL_SMLERR_IPTABLES_SYSTEM_CALL_FAILED, "Iptables system call failed") \
    X(4369, ZEL_SMLERR_IPTABLES_COMMAND_ERROR, "Iptables command error") \
    X(4370, ZEL_SMLERR_IPTABLES_RESOURCE_LIMIT, "Iptables resource limit") \
    X(4371, ZEL_SMLERR_IPTABLES_NO_POLICY_FOR_USER_DEFINED, "Iptables no policy for user defined") \
    X(4372, ZEL_SMLERR_NO_RADIUS_SERVERS_AVAILABLE, "No RADIUS servers available") \
    X(4373, ZEL_SMLERR_SNMP_TRAP_INDEX_DOES_NOT_EXIST, "SNMP trap index does not exist") \
    X(4374, ZEL_SMLERR_SNMP_TRAP_INDEX_NOT_AVAILABLE, "SNMP trap index not available") \
    X(4375, ZEL_SMLERR_TFTP_MISSING_IP_ADDRESS, "TFTP missing IP address") \
    X(4376, ZEL_SMLERR_TFTP_MISSING_LOCAL_FILE_NAME, "TFTP missing local file name") \
    X(4377, ZEL_SMLERR_TFTP_MISSING_REMOTE_FILE_NAME, "TFTP missing remote file name") \
    X(4378, ZEL_SMLERR_TFTP_ERROR, "TFTP error") \
    X(4379, ZEL_SMLERR_RADIUS_SERVER_DOES_NOT_EXIST, "RADIUS server does not exist") \
    X(4380, ZEL_SMLERR_UNKNOWN_STATUS, "An undefined error code was returned") \
    X(4381, ZEL_SMLERR_PORT_NOT_ISOLATED, "Port not isolated") \
    X(4382, ZEL_SMLERR_NICKNAMES_CANNOT_SAVE, "Nicknames cannot save") \
    X(4383, ZEL_SMLERR_NICKNAMES_IN_EDIT, "Nicknames in edit") \
    X(4384, ZEL_SMLERR_NICKNAMES_NOT_IN_EDIT, "Nicknames not in edit") \
    X(4385, ZEL_SMLERR_NICKNAMES_NAME_ALREADY_EXISTS, "Nicknames name already existst") \
    X(4386, ZEL_SMLERR_NICKNAMES_NAME_DOES_NOT_EXIST, "Nicknames name does not exist") \
    X(4387, ZEL_SMLERR_NICKNAMES_LIMIT_REACHED, "Nicknames limit reached") \
    X(4388, ZEL_SMLERR_SWITCH_NOT_IN_DIAG, "Switch not in DIAG") \
    X(4389, ZEL_SMLERR_BLADE_NOT_ONLINE_FOR_TEST, "Blade not online for test") \
    X(4390, ZEL_SMLERR_SWITCH_NOT_ONLINE_FOR_TEST, "Switch not online for test") \
    X(4391, ZEL_SMLERR_MISSING_DS_TAG, "Missing DS tag") \
    X(4392, ZEL_SMLERR_MISSING_DS_VALUE, "Missing DS value") \
    X(4393, ZEL_SMLERR_PORTBINDING_CANNOT_SAVE, "Cannot save portBinding - save failed") \
    X(4394, ZEL_SMLERR_PORTBINDING_IN_EDIT, "Port binding in edit") \
    X(4395, ZEL_SMLERR_PORTBINDING_NOT_IN_EDIT, "Port binding not in edit") \
    X(4396, ZEL_SMLERR_PORTBINDING_LIMIT_REACHED, "Port binding limit reached") \
    X(4397, ZEL_SMLERR_PORTBINDING_WWN_ALREADY_EXISTS, "Port binding wwn already exists") \
    X(4398, ZEL_SMLERR_PORTBINDING_WWN_DOES_NOT_EXIST, "Port binding wwn does not exist") \
    X(4399, ZEL_SMLERR_TR_NOT_SUPPORTED_IN_NEXT_SWITCH, "TR not supported in next switch") \
    X(4400, ZEL_SMLERR_TR_NO_RESPONSE_FROM_NEXT_SWITCH, "TR no response from next switch") \
    X(4401, ZEL_SMLERR_TR_MAX_HOP_COUNT_REACHED, "TR maximum hop count reached") \
    X(4402, ZEL_SMLERR_TR_SOURCE_PORT_NOT_IN_FABRIC, "TR source port not in fabric") \
    X(4403, ZEL_SMLERR_TR_DESTINATION_PORT_NOT_IN_FABRIC, "TR destination port not in fabric") \
    X(4404, ZEL_SMLERR_TR_DEVICES_NOT_IN_COMMON_ZONE, "TR devices not in common zone") \
    X(4405, ZEL_SMLERR_TR_NO_ROUTE_BETWEEN_DESIGNATED_PORTS, "TR no route between designated ports") \
    X(4406, ZEL_SMLERR_TR_NO_ADDITIONAL_EXPLANATION, "TR no additional explanation") \
    X(4407, ZEL_SMLERR_TR_FABRIC_BUSY, "TR fabric busy") \
    X(4408, ZEL_SMLERR_TR_FABRIC_BUILD_IN_PROGRESS, "TR fabric build in progress") \
    X(4409, ZEL_SMLERR_FC_PING_IN_PROCESS, "FC ping in process") \
    X(4410, ZEL_SMLERR_FC_TRACE_IN_PROCESS, "FC trace in process") \
    X(4419, ZEL_SMLERR_MAX_TF_PORT_MAP, "Maximum TF port map") \
    X(4420, ZEL_SMLERR_MAP_NOT_ALLOWED_FROM_NON_TH_PORT, "Map not allowed from non TH port") \
    X(4421, ZEL_SMLERR_MAP_NOT_ALLOWED_TO_NON_TF_PORT, "Map not allowed to non TF port") \
    X(4422, ZEL_SMLERR_MAP_PRIMARY_BACKUP_PORT_MUST_DIFFER, "Map primary backup port must differ") \
    X(4423, ZEL_SMLERR_TRANSPARENT_MODE_CANNOT_SAVE, "Transparent mode cannot save") \
    X(4424, ZEL_SMLERR_IMPLICIT_HZ_ONLINE_NOT_ALLOWED_YET, "Implicit HZ online not allowed yet") \
    X(4426, ZEL_SMLERR_NDCLA_ERR_PREPARE_FAILED_NDCLA_BUSY, "NDCLA error prepare failed NDCLA busy") \
    X(4427, ZEL_SMLERR_NICKNAMES_NAME_MAX_LENGTH_EXCEEDED, "Nicknames name maximum length exceeded") \
    X(4428, ZEL_SMLERR_NICKNAMES_UNSUPPORTED_TYPE, "Nicknames unsupported type") \
    X(4429, ZEL_SMLERR_INVALID_OBJECT_LENGTH, "Invalid object length") \
    X(4430, ZEL_SMLERR_SWITCHBINDING_LIMIT_REACHED, "Switch binding limit reached") \
    X(4431, ZEL_SMLERR_SWITCHBINDING_WWN_ALREADY_EXISTS, "Switch binding wwn already exists") \
    X(4432, ZEL_SMLERR_SWITCHBINDING_WWN_DOES_NOT_EXIST, "Switch binding wwn does not exist") \
    X(4433, ZEL_SMLERR_SWITCHBINDING_CANNOT_SAVE, "Cannot save portBinding - save failed") \
    X(4435, ZEL_SMLERR_TFTP_CMD_IN_PROGRESS, "TFTP cmd in progress") \
    X(4436, ZEL_SMLERR_MAP_TO_NON_TF_PORT_DETECTED, "Map to non TF port detected") \
    X(4437, ZEL_SMLERR_CANNOT_MAP_BACKUP_WITH_NO_PRIMARY, "Cannot map backup with no primary") \
    X(4438, ZEL_SMLERR_CLONE_CONFIG_IN_PROGRESS, "Clone config in progress") \
    X(4439, ZEL_SMLERR_NDCLA_ABORT_MSG, "NDCLA abort msg") \
    X(4440, ZEL_SMLERR_NEED_BOTH_CPUS_FOR_MFG, "Need both cpus for MFG") \
    X(4441, ZEL_SMLERR_BLADE_NOT_AVAIL_FOR_MFG, "Blade not avail for MFG") \
    X(4442, ZEL_SMLERR_SPROM_UPDATE_ERROR, "Error encountered writing Mfg Defaults to SPROM") \
    X(4444, ZEL_SMLERR_ALREADY_IN_PERSONALITY, "Already in personality") \
    X(4446, ZEL_SMLERR_SB_CANNOT_REMOVE_ACTIVE_MEMBER, "SB cannot remove active member") \
    X(4449, ZEL_SMLERR_FT_ACCESS_RESTRICTED, "FT access restricted") \
    X(4450, ZEL_SMLERR_FT_SECONDARY_NOT_READY, "FT secondary not ready") \
    X(4453, ZEL_SMLERR_INITIATOR_DOES_NOT_EXIST, "Initiator does not exist") \
    X(4454, ZEL_SMLERR_INITIATOR_ALREADY_EXISTS, "Initiator already exists") \
    X(4455, ZEL_SMLERR_TARGET_DOES_NOT_EXIST, "Target does not exist") \
    X(4456, ZEL_SMLERR_LUN_DOES_NOT_EXIST, "LUN does not exist") \
    X(4457, ZEL_SMLERR_VTARGET_DOES_NOT_EXIST, "Virtual target does not exist") \
    X(4458, ZEL_SMLERR_TARGET_MUST_BE_OFFLINE_TO_REMOVE, "Target must be offline to remove") \
    X(4459, ZEL_SMLERR_INITIATOR_LUNMASK_DOES_NOT_EXIST, "Initiator LUN mask does not exist") \
    X(4460, ZEL_SMLERR_NOT_ALLOWED_WHILE_IN_PENDING_STATE, "Not allowed while in pending state") \
    X(4461, ZEL_SMLERR_INITIATOR_MUST_BE_LOGGED_OUT_TO_REMOVE, "Initiator must be logged out to remove") \
    X(4462, ZEL_SMLERR_CHAP_ENABLED_BUT_MISSING_SECRET, "CHAP enabled but missing secret") \
    X(4463, ZEL_SMLERR_NOT_APPLICABLE_FOR_GATEWAY_MODE, "Not applicable for gateway mode") \
    X(4464, ZEL_SMLERR_NICKNAMES_OBJECT_DOES_NOT_EXIST, "Nicknames object does not exist") \
    X(4467, ZEL_SMLERR_CONFIG_RESTORE_BUSY, "Config restore busy") \
    X(4468, ZEL_SMLERR_CONFIG_BACKUP_BUSY, "Config backup busy") \
    X(4469, ZEL_SMLERR_DUMP_SUPPORT_BUSY, "Dump support busy") \
    X(4470, ZEL_SMLERR_NDCLA_USER_ABORT, "NDCLA user abort") \
    X(4471, ZEL_SMLERR_NDCLA_UNKNOWN_ERROR, "NDCLA unknown error") \
    X(4472, ZEL_SMLERR_CPU_STATES_DIFFER, "CPU states differ") \
    X(4473, ZEL_SMLERR_MAP_INVALID_INPUT, "Map invalid input") \
    X(4474, ZEL_SMLERR_NOT_CALLHOME_EDIT, "Not in call home edit mode") \
    X(4475, ZEL_SMLERR_IN_CALLHOME_EDIT, "Call home edit in progress") \
    X(4476, ZEL_SMLERR_ALREADY_IN_CALLHOME_EDIT, "Already in call home edit") \
    X(4477, ZEL_SMLERR_CALLHOME_CANNOT_SAVE, "Call home cannot save") \
    X(4478, ZEL_SMLERR_CALLHOME_PROFILE_ALREADY_EXISTS, "Call home profile already exists") \
    X(4479, ZEL_SMLERR_CALLHOME_PROFILE_DOES_NOT_EXIST, "Call home profile does not exist") \
    X(4480, ZEL_SMLERR_CALLHOME_PROFILES_LIMIT_REACHED, "Call home profiles limit reached") \
    X(4481, ZEL_SMLERR_CALLHOME_PROFILE_EMAIL_ALREADY_EXISTS, "Call home profile email already exists") \
    X(4482, ZEL_SMLERR_CALLHOME_PROFILE_EMAIL_DOES_NOT_EXIST, "Call home profile email does not exist") \
    X(4483, ZEL_SMLERR_CALLHOME_PROFILE_EMAILS_LIMIT_REACHED, "Call home profile emails limit reached") \
    X(4484, ZEL_SMLERR_CALLHOME_PROFILE_HAS_NO_EMAILS, "Call home profile has no emails") \
    X(4485, ZEL_SMLERR_HXD_SEND_ERROR, "Problem sending request to HXD") \
    X(4486, ZEL_SMLERR_HXD_CH_PROFILE_CHANGE_ERROR, "HXD CH had a problem handling profile configuration request") \
    X(4487, ZEL_SMLERR_HXD_CH_TEST_PROFILE_CMD_ERROR, "HXD CH had a problem handling test profile request") \
    X(4488, ZEL_SMLERR_HXD_CH_CLEAR_QUEUE_CMD_ERROR, "HXD CH had a problem handling clear queue request") \
    X(4489, ZEL_SMLERR_HXD_CH_PROFILE_PROCESSED_INFO_ERROR, "HXD CH had a problem handling profile processed info request") \
    X(4490, ZEL_SMLERR_HXD_CH_CHANGEOVER_CMD_ERROR, "HXD CH had a problem handling changeover request") \
    X(4491, ZEL_SMLERR_HXD_CH_MESG_Q_INFO_ERROR, "HXD CH had a problem handling message queue info request") \
    X(4492, ZEL_SMLERR_SYSTEM_FAULT_DOES_NOT_EXIST, "System fault does not exist") \
    X(4493, ZEL_SMLERR_BLADE_FAULT_DOES_NOT_EXIST, "Blade fault does not exist") \
    X(4494, ZEL_SMLERR_NO_MERGED_ZONING_TO_SAVE, "No merged zoning to save") \
    X(4495, ZEL_SMLERR_NO_ACTIVE_ZONING_TO_SAVE, "No active zoning to save") \
    X(4496, ZEL_SMLERR_NON_EDIT_ZONING_CONTEXT, "Non edit zoning context") \
    X(4497, ZEL_SMLERR_ZONING_NO_MERGE_COPY, "Zoning no merge copy") \
    X(4498, ZEL_SMLERR_SNMPV3_USERS_CANNOT_SAVE, "SNMPv3 users cannot save") \
    X(4499, ZEL_SMLERR_SNMPV3_USERS_NOAUTHPRIV_ERROR, "SNMPv3 users noAuthPriv error") \
    X(4500, ZEL_SMLERR_SNMPV3_USERS_AUTHTYPE_B4_AUTHPHRASE, "SNMPv3 users auth type before auth phrase") \
    X(4501, ZEL_SMLERR_SNMPV3_USERS_PRIVTYPE_B4_PRIVPHRASE, "SNMPv3 users privacy type before privacy phrase") \
    X(4502, ZEL_SMLERR_SNMPV3_USERS_INVALID_AUTHPHRASE, "SNMPv3 users invalid auth phrase") \
    X(4503, ZEL_SMLERR_SNMPV3_USERS_INVALID_PRIVPHRASE, "SNMPv3 users invalid privacy phrase") \
    X(4504, ZEL_SMLERR_NOT_IPSEC_EDIT, "Not in IPsec edit mode") \
    X(4505, ZEL_SMLERR_IN_IPSEC_EDIT, "IPsec edit in progress") \
    X(4506, ZEL_SMLERR_ALREADY_IN_IPSEC_EDIT, "Already in IPsec edit") \
    X(4507, ZEL_SMLERR_IPSEC_CANNOT_SAVE, "IPsec cannot save") \
    X(4508, ZEL_SMLERR_IPSEC_ASSOCIATION_ALREADY_EXISTS, "IPsec association already exists") \
    X(4509, ZEL_SMLERR_IPSEC_ASSOCIATION_DOES_NOT_EXIST, "IPsec association does not exist") \
    X(4510, ZEL_SMLERR_IPSEC_ASSOCIATION_LIMIT_REACHED, "IPsec association does not exist") \
    X(4511, ZEL_SMLERR_IPSEC_CANNOT_DELETE_ASSOCIATION_TYPE, "IPsec cannot delete association type") \
    X(4512, ZEL_SMLERR_IPSEC_CANNOT_EDIT_ASSOCIATION_TYPE, "IPsec cannot edit association type") \
    X(4513, ZEL_SMLERR_IPSEC_CANNOT_RENAME_ASSOCIATION_TYPE, "IPsec cannot rename association type") \
    X(4514, ZEL_SMLERR_IPSEC_POLICY_ALREADY_EXISTS, "IPsec policy already exists") \
    X(4515, ZEL_SMLERR_IPSEC_POLICY_DOES_NOT_EXIST, "IPsec policy does not exist") \
    X(4516, ZEL_SMLERR_IPSEC_POLICY_LIMIT_REACHED, "IPsec policy limit reached") \
    X(4517, ZEL_SMLERR_IPSEC_CANNOT_DELETE_POLICY_TYPE, "IPsec cannot delete policy type") \
    X(4518, ZEL_SMLERR_IPSEC_CANNOT_EDIT_POLICY_TYPE, "IPsec cannot edit policy type") \
    X(4519, ZEL_SMLERR_IPSEC_CANNOT_RENAME_POLICY_TYPE, "IPsec cannot rename policy type") \
    X(4520, ZEL_SMLERR_NOT_IKE_EDIT, "Not in IKE edit mode") \
    X(4521, ZEL_SMLERR_IN_IKE_EDIT, "IKE edit in progress") \
    X(4522, ZEL_SMLERR_ALREADY_IN_IKE_EDIT, "Already in IKE edit") \
    X(4523, ZEL_SMLERR_IKE_CANNOT_SAVE, "IKE cannot save") \
    X(4524, ZEL_SMLERR_IKE_PROPOSAL_ALREADY_EXISTS, "IKE peer already exists") \
    X(4525, ZEL_SMLERR_IKE_PROPOSAL_DOES_NOT_EXIST, "IKE peer does not exist") \
    X(4526, ZEL_SMLERR_IKE_PROPOSAL_LIMIT_REACHED, "Maximum number of IKE peers limit reached") \
    X(4527, ZEL_SMLERR_IKE_PEER_ALREADY_EXISTS, "IKE proposal already exists") \
    X(4528, ZEL_SMLERR_IKE_PEER_DOES_NOT_EXIST, "IKE proposal does not exist") \
    X(4529, ZEL_SMLERR_IKE_PEER_LIMIT_REACHED, "Maximum number of IKE proposals limit reached") \
    X(4530, ZEL_SMLERR_IKE_PROPOSAL_NOT_IN_PEER, "IKE proposal not in peer") \
    X(4531, ZEL_SMLERR_IKE_PROPOSAL_ALREADY_IN_PEER, "IKE proposal already in peer") \
    X(4532, ZEL_SMLERR_MAX_PROPOSALS_IN_PEER, "Maximum proposals in peer") \
    X(4533, ZEL_SMLERR_IPSEC_SA_SET_AUTH_ALGORITHM_FIRST, "IPsec SA set auth algorithm first") \
    X(4534, ZEL_SMLERR_IPSEC_SA_SET_ENCRYPT_ALGORITHM_FIRST, "IPsec SA set encrypt algorithm first") \
    X(4535, ZEL_SMLERR_IPSEC_ASSOCIATION_NAME_RESERVED, "IPsec association names that begin with 'DynamicSA_' are reserved") \
    X(4536, ZEL_SMLERR_IPSEC_POLICY_NAME_RESERVED, "IPsec policy names that begin with 'DynamicSP_' are reserved") \
    X(4537, ZEL_SMLERR_IPSEC_CANNOT_FLUSH_ASSOCIATION_TYPE, "IPsec cannot flush association type") \
    X(4538, ZEL_SMLERR_IPSEC_CANNOT_FLUSH_POLICY_TYPE, "IPsec cannot flush policy type") \
    X(4539, ZEL_SMLERR_IPSEC_CONFIG_ACT_IN_PROGRESS, "IPsec config activation in progress") \
    X(4540, ZEL_SMLERR_PA_DECODE_ERROR, "PA decode error") \
    X(4541, ZEL_SMLERR_BLADE_STATE_RESTRICTION, "Blade state restriction") \
    X(4542, ZEL_SMLERR_DISTRIBUTE_FILE_ERROR, "Distribute file error") \
    X(4543, ZEL_SMLERR_ASSOCIATE_FILE_ERROR, "Associate file error") \
    X(4545, ZEL_SMLERR_LINKLOCAL_UNSUPPORTED_FOR_FTP, "Link-local unsupported for ftp") \
    X(4546, ZEL_SMLERR_NDCLA_VERSION_MISMATCH, "NDCLA version mismatch") \
    X(4547, ZEL_SMLERR_ERROR_SML_CAPTURE_ALREADY_IN_PROG, "Error SML capture already in progress") \
    X(4548, ZEL_SMLERR_ERROR_SML_CAPTURE_NOT_IN_PROG, "Error SML capture not in progress") \
    X(4549, ZEL_SMLERR_ERROR_OPENING_SML_CAPTURE_FILE, "Error opening SML capture file") \
    X(4550, ZEL_SMLERR_ERROR_CLOSING_SML_CAPTURE_FILE, "Error closing SML capture file") \
    X(4551, ZEL_SMLERR_ERROR_DELETING_SML_CAPTURE_FILE, "Error deleting SML capture file") \
    X(4552, ZEL_SMLERR_CALLHOME_PROFILE_CHANGE_NOT_ALLOWED, "Call home profile change not allowed") \
    X(4553, ZEL_SMLERR_CALLHOME_CAPTURE_ENTRY_ALREADY_EXISTS, "Call home capture entry already exists") \
    X(4554, ZEL_SMLERR_CALLHOME_CAPTURE_ENTRY_DOES_NOT_EXIST, "Call home capture entry does not exist") \
    X(4555, ZEL_SMLERR_CALLHOME_CAPTURE_ENTRY_LIMIT_REACHED, "Call home capture entry limit reached") \
    X(4556, ZEL_SMLERR_CALLHOME_CAPTURE_TYPE_INVALID, "Call home capture type invalid") \
    X(4557, ZEL_SMLERR_CALLHOME_CAPTURE_TYPE_INVALID_ATTR, "Call home capture type invalid attr") \
    X(4558, ZEL_SMLERR_CONFIG_NOT_ALLOWED_FOR_NON_TAP_PORT, "Config not allowed for non tap port") \
    X(4559, ZEL_SMLERR_OPERATION_NOT_ALLOWED_ON_TAP_PORT, "Operation not allowed on tap port") \
    X(4560, ZEL_SMLERR_PORT_TAP_CANNOT_SAV, "Cannot save Port Tap configuration") \
    X(4579, ZEL_SMLERR_TROUTING_ROUTE_DOES_NOT_EXIST, "T-routing route does not exist") \
    X(4580, ZEL_SMLERR_FCOE_SERVER_DOES_NOT_EXIST, "FCoE server does not exist") \
    X(4581, ZEL_SMLERR_FCOE_VIRTUAL_HOST_DOES_NOT_EXIST, "FCoE virtual host does not exist") \
    X(4582, ZEL_SMLERR_FCOE_FCF_ENTRY_ALREADY_EXISTS, "FCoE FCF entry already exists") \
    X(4583, ZEL_SMLERR_FCOE_FCF_ENTRY_DOES_NOT_EXIST, "FCoE FCF entry does not exist") \
    X(4584, ZEL_SMLERR_FCOE_VLAN_ENTRY_ALREADY_EXISTS, "FCoE VLAN entry already exists") \
    X(4585, ZEL_SMLERR_FCOE_VLAN_ENTRY_DOES_NOT_EXIST, "FCoE VLAN entry does not exist") \
    X(4586, ZEL_SMLERR_FCOE_VLAN_ALREADY_ASSIGNED_TO_FCF, "FCoE VLAN already assigned to FCF") \
    X(4587, ZEL_SMLERR_FCOE_MAC_ALREADY_ASSIGNED_TO_FCF, "FCoE MAC already assigned to FCF") \
    X(4588, ZEL_SMLERR_FCOE_FCF_LIMIT_REACHED, "FCoE FCF limit reached") \
    X(4589, ZEL_SMLERR_FCOE_VLAN_LIMIT_REACHED, "FCoE VLAN limit reached") \
    X(4590, ZEL_SMLERR_FCOE_VLAN_PER_FCF_LIMIT_REACHED, "FCoE VLAN per FCF limit reached") \
    X(4591, ZEL_SMLERR_FCOE_MAC_PER_FCF_LIMIT_REACHED, "FCoE MAC per FCF limit reached") \
    X(4592, ZEL_SMLERR_FCOE_PORT_NOT_IN_VLAN, "FCoE port not in VLAN") \
    X(4593, ZEL_SMLERR_FCOE_VLAN_NOT_IN_FCF, "FCoE VLAN not in FCF") \
    X(4594, ZEL_SMLERR_FCOE_MAC_NOT_IN_FCF, "FCoE MAC not in FCF") \
    X(4595, ZEL_SMLERR_FCOE_CANNOT_ASSIGN_GL_PORT_TO_VLAN, "FCoE cannot assign GL port to VLAN") \
    X(4596, ZEL_SMLERR_FCOE_CANNOT_SAVE, "FCoE cannot save") \
    X(4597, ZEL_SMLERR_FCOE_CANNOT_DELETE_DEFAULT_VLAN, "FCoE cannot delete default VLAN") \
    X(4598, ZEL_SMLERR_ERROR_SFP_UPDATE_ALREADY_IN_PROG, "Error SFP update already in progress") \
    X(4599, ZEL_SMLERR_ERROR_SFP_UPDATE_NOT_IN_PROG, "Error SFP update not in progress") \
    X(4600, ZEL_SMLERR_FCOE_CANNOT_DELETE_LAST_FCF, "FCoE cannot delete last FCF") \
    X(4601, ZEL_SMLERR_NOT_ALLOWED_WHILE_PORT_IN_DIAGS_STATE, "Not allowed while port in diags state!") \
    X(4602, ZEL_SMLERR_USER_AUTH_LDAP_CANNOT_DISABLE_SSL, "User auth LDAP cannot disable SSL!") \
    X(4603, ZEL_SMLERR_SSL_DISABLED_CANNOT_USER_AUTH_LDAP, "SSL disabled cannot user auth LDAP!") \
    X(4604, ZEL_SMLERR_NO_LDAP_SERVERS_AVAILABLE, "No LDAP servers available!") \
    X(4605, ZEL_SMLERR_LDAP_SERVER_DOES_NOT_EXIST, "LDAP server does not exist!") \
    X(4606, ZEL_SMLERR_CPLD_INSTALL_FAILED, "CPLD install failed!") \
    X(4607, ZEL_SMLERR_FAILURE_IMPORTING_CA_CERTIFICATE, "Failure importing CA certificate!") \
    X(4608, ZEL_SMLERR_CA_CERTIFICATE_ALREADY_EXISTS, "CA certificate already exists!") \
    X(4609, ZEL_SMLERR_CA_CERTIFICATE_DOES_NOT_EXIST, "CA certificate does not exist!") \
    X(4610, ZEL_SMLERR_FAILURE_DELETING_CA_CERTIFICATE, "Failure deleting CA certificate!") \
    X(4611, ZEL_SMLERR_FAILURE_IMPORTING_KEY, "Failure importing key!") \
    X(4612, ZEL_SMLERR_KEY_ALREADY_EXISTS, "Key already exists!") \
    X(4613, ZEL_SMLERR_KEY_DOES_NOT_EXIST, "Key does not exist!") \
    X(4614, ZEL_SMLERR_FAILURE_GENERATING_KEY, "Failure generating key!") \
    X(4615, ZEL_SMLERR_FAILURE_DELETING_KEY, "Failure deleting key!") \
    X(4616, ZEL_SMLERR_FAILURE_IMPORTING_LOCAL_CERTIFICATE, "Failure importing local certificate!") \
    X(4617, ZEL_SMLERR_LOCAL_CERTIFICATE_ALREADY_EXISTS, "Local certificate already exists!") \
    X(4618, ZEL_SMLERR_LOCAL_CERTIFICATE_DOES_NOT_EXIST, "Local certificate does not exist!") \
    X(4619, ZEL_SMLERR_FAILURE_DELETING_LOCAL_CERTIFICATE, "Failure deleting local certificate!") \
    X(4620, ZEL_SMLERR_FAILURE_GENERATING_CERTIFICATE_REQ, "Failure generating certificate request!") \
    X(4621, ZEL_SMLERR_CANNOT_DELETE_KEY_FOR_CERTIFICATE, "Cannot delete key for certificate!") \
    X(4622, ZEL_SMLERR_CANNOT_IMPORT_CERT_NO_MATCHING_KEY, "Cannot import cert no matching key!") \
    X(4623, ZEL_SMLERR_FAILURE_OBTAINING_CA_CERTIFICATE_DATA, "Failure obtaining CA certificate data!") \
    X(4624, ZEL_SMLERR_FAILURE_OBTAINING_KEY_DATA, "Failure obtaining key data!") \
    X(4625, ZEL_SMLERR_FAILURE_OBTAINING_LOCAL_CERT_DATA, "Failure obtaining local cert data!") \
    X(4626, ZEL_SMLERR_FAILURE_CREATING_IMAGES_FILE, "Failure creating images file!") \
    X(4627, ZEL_SMLERR_MAX_ALT_NAMES_ALREADY_SPECIFIED, "Maximum alt names already specified!") \
    X(4628, ZEL_SMLERR_MAX_KEYS_REACHED, "Maximum keys reached!") \
    X(4629, ZEL_SMLERR_MAX_LOCAL_CERTIFICATES_REACHED, "Maximum local certificates reached!") \
    X(4630, ZEL_SMLERR_MAX_CERTIFICATE_AUTHORITIES_REACHED, "Maximum certificate authorities reached!") \
    X(4631, ZEL_SMLERR_CANNOT_DELETE_CERT_REFERENCED_BY_PEER, "Cannot delete cert referenced by peer!") \
    X(4632, ZEL_SMLERR_INVALID_CERTIFICATE_DATA, "Invalid certificate data!") \
    X(4633, ZEL_SMLERR_INVALID_KEY_DATA, "Invalid key data!") \
    X(4634, ZEL_SMLERR_VISIBILITYLIST_WWN_NOT_FOUND, "Visibility list wwn not found!") \
    X(4635, ZEL_SMLERR_PORTMAP_BACKUP_NOT_ALLOWED, "Port map backup not allowed!") \
    X(4636, ZEL_SMLERR_PORTMAP_NOT_ALLOWED_FOR_PORT_TYPE, "Port map not allowed for port type!") \
    X(4637, ZEL_SMLERR_PORTMAP_NON_F_PORT_IN_MAP, "Port map non F port in map!") \
    X(4638, ZEL_SMLERR_PORTMAP_NOT_ALLOWED_TO_SELF, "Cannot map, port is not allowed to be in its own portmap") \
    X(4639, ZEL_SMLERR_PORTMAP_PORT_NOT_FOUND, "Port map port not found!") \
    X(4640, ZEL_SMLERR_DUPLICATE_IPV4_ADDRESS, "Duplicate IPv4 address!") \
    X(4641, ZEL_SMLERR_DUPLICATE_IPV6_ADDRESS, "Duplicate IPv6 address!") \
    X(4642, ZEL_SMLERR_END, "ZEL_SMLERR_END")
/* clang-format on */

ZEL_EXTERN_C_BEGIN

#define ZEL_RESULT_ENUMERATOR_(value, name, text) name = value,
/** The outcome of a call; the table at the top of this page gives each code's value, enumerator and text. */
typedef enum ZEL_ENUM_BASE { ZEL_RESULT_CODES(ZEL_RESULT_ENUMERATOR_) } ZEL_RESULT_T;
#undef ZEL_RESULT_ENUMERATOR_

/** The fixed English text of a result code; "Other Error" for a value without an enumerator.
 *  The text is static: never NULL, never to be freed. */
ZEL_API const char* zel_strerror(ZEL_RESULT_T result);

/** Stores newErr in *oldErr only while *oldErr is ZEL_SUCCESS, so a run of steps keeps its first
 *  failure. A NULL oldErr is ignored. */
ZEL_API void zel_setErrIfNotSet(ZEL_RESULT_T* oldErr, ZEL_RESULT_T newErr);

/* Pairs with the ZEL_EXTERN_C_BEGIN above the enum, so a new public function declaration belongs
   between the two, next to zel_strerror() and zel_setErrIfNotSet(), to be declared in the same way
   as they are. The ZEL_RESULT_CODES table can stay outside the pair because a macro has no
   linkage; only the enum and the functions are real declarations. The closing line must stay
   inside the include guard: a second inclusion skips the opening line, and a closing line left
   outside the guard would then have nothing to match. */
ZEL_EXTERN_C_END

#endif
