/* Fabric security: security sets holding groups, groups of one type holding members with their
 * authentication, the one active security set, fabric binding and auto-save, and port binding.
 *
 * Every call but zel_secGetCapabilities refuses a switch in transparent mode with
 * ZEL_ERR_NOT_SUPPORTED_BY_MODE and a switch without security (port binding: without port binding)
 * with ZEL_ERR_COMMAND_NOT_SUPPORTED, before it looks at its arguments. Set and group names are at most
 * 64 characters: a longer one gives ZEL_ERR_STRING_TOO_LARGE, and one holding ";" or "." gives
 * ZEL_ERR_INVALID_VALUE, with nothing sent. Only the two creates refuse an empty name; elsewhere the
 * switch judges it. */
#ifndef ZEL_SECURITY_H
#define ZEL_SECURITY_H

#include "zel/base.h"
#include "zel/result.h"

ZEL_EXTERN_C_BEGIN

typedef struct zel_security_caps_s {
    ZEL_BOOLEAN_T SecuritySetSupported;
    ZEL_BOOLEAN_T FabricBindingSupported;
    ZEL_BOOLEAN_T PortBindingSupported;
} ZEL_SECURITY_CAPS_T;

typedef struct zel_security_config_s {
    ZEL_BOOLEAN_T FabricBindingEnabled;
    ZEL_BOOLEAN_T AutoSaveEnabled;
} ZEL_SECURITY_CONFIG_T;

/* In the three enumerations 0 stands for no text and 153 for a text the library does not know; either
 * goes to the switch as "Other". */
typedef enum zel_security_type_e ZEL_ENUM_BASE {
    ZEL_ST_UNKNOWN = 0,
    ZEL_ST_PORT = 1,
    ZEL_ST_ISL = 2,
    ZEL_ST_MS = 3,
    ZEL_ST_OTHER = 0x99
} ZEL_SECURITY_TYPE_T;

typedef enum zel_authentication_mode_e ZEL_ENUM_BASE {
    ZEL_AM_UNKNOWN = 0,
    ZEL_AM_NONE = 1,
    ZEL_AM_CHAP = 2,
    ZEL_AM_OTHER = 0x99
} ZEL_AUTHENTICATION_MODE_T;

typedef enum zel_hash_algorithm_e ZEL_ENUM_BASE {
    ZEL_HA_UNKNOWN = 0,
    ZEL_HA_NONE = 1,
    ZEL_HA_SHA1 = 2,
    ZEL_HA_MD5 = 3,
    ZEL_HA_OTHER = 0x99
} ZEL_HASH_ALGORITHM_T;

typedef unsigned char ZEL_SHA1_SECRET_T[20];
typedef unsigned char ZEL_MD5_SECRET_T[16];

/** A member's CHAP secret; an MD5 secret occupies the first 16 bytes. */
typedef union zel_authentication_secret_u {
    ZEL_SHA1_SECRET_T SHA1;
    ZEL_MD5_SECRET_T MD5;
} ZEL_AUTHENTICATION_SECRET_T;

typedef char ZEL_SECURITY_SET_NAME_T[65];
typedef char ZEL_SECURITY_GROUP_NAME_T[65];

typedef struct zel_security_group_s {
    ZEL_SECURITY_GROUP_NAME_T Name;
    ZEL_SECURITY_TYPE_T Type;
} ZEL_SECURITY_GROUP_T;

typedef union zel_security_member_id_u {
    ZEL_WWN_T WWN;
} ZEL_SECURITY_MEMBER_ID_T;

typedef struct zel_security_member_s {
    ZEL_SECURITY_MEMBER_ID_T ID;
    ZEL_AUTHENTICATION_MODE_T AuthenticationMode;
    ZEL_HASH_ALGORITHM_T PrimaryHash;
    ZEL_AUTHENTICATION_SECRET_T PrimarySecret;
    ZEL_HASH_ALGORITHM_T SecondaryHash;
    ZEL_AUTHENTICATION_SECRET_T SecondarySecret;
    ZEL_DOMAINID_T BindingDomainID; /* 0: bound to no domain */
} ZEL_SECURITY_MEMBER_T;

/** The device WWNs bound to one port. */
typedef struct zel_portbinding_config_s {
    ZEL_BOOLEAN_T PortBindingEnabled;
    int DeviceNamesCount; /* 0 to 32 */
    unsigned char DeviceNames[32][8];
} ZEL_PORTBINDING_CONFIG_T;

/** What the switch supports, as it told at login; sends nothing and makes no mode refusal. */
ZEL_API ZEL_RESULT_T zel_secGetCapabilities(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_SECURITY_CAPS_T* pCapabilities);

/** Reads fabric binding and auto-save: the switch's defaults when defaults is nonzero. The record is not
 *  cleared first: a refused second query leaves AutoSaveEnabled as it was. */
ZEL_API ZEL_RESULT_T zel_secGetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T defaults,
                                      ZEL_SECURITY_CONFIG_T* pConfig);

/** Writes both settings in one configuration transaction of the switch database, changed or not. */
ZEL_API ZEL_RESULT_T zel_secSetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_SECURITY_CONFIG_T config);

/* The edits below run under admin mode inside an edit of the switch's security database, which is saved
 * when the change succeeds and cancelled when the switch refuses it. They take effect at once, also in
 * deferred activation. ZEL_ERR_ADMINMODE_MISMATCH when the handle already holds admin mode. */

/** Creates a security set; an empty name gives ZEL_ERR_INVALID_VALUE. */
ZEL_API ZEL_RESULT_T zel_secCreateSecuritySet(ZEL_SWITCH_HANDLE_T hSwitch, char* name);
/** Deletes a security set. */
ZEL_API ZEL_RESULT_T zel_secDeleteSecuritySet(ZEL_SWITCH_HANDLE_T hSwitch, char* name);
/** Creates the group group.Name of group.Type; an empty name gives ZEL_ERR_INVALID_VALUE. */
ZEL_API ZEL_RESULT_T zel_secCreateGroup(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_SECURITY_GROUP_T group);
/** Deletes a group. */
ZEL_API ZEL_RESULT_T zel_secDeleteGroup(ZEL_SWITCH_HANDLE_T hSwitch, char* name);
/** Puts an existing group into a security set. */
ZEL_API ZEL_RESULT_T zel_secAddGroup(ZEL_SWITCH_HANDLE_T hSwitch, char* securitySetName, char* groupName);
/** Takes a group out of a security set; the group itself stays. */
ZEL_API ZEL_RESULT_T zel_secRemoveGroup(ZEL_SWITCH_HANDLE_T hSwitch, char* securitySetName, char* groupName);
/** Adds a member with its authentication, binding domain and secrets, all saved together or none. The
 *  secrets are masked in message dumps. */
ZEL_API ZEL_RESULT_T zel_secAddMember(ZEL_SWITCH_HANDLE_T hSwitch, char* groupName,
                                      ZEL_SECURITY_MEMBER_T member);
/** Removes the member memberID from the group. */
ZEL_API ZEL_RESULT_T zel_secRemoveMember(ZEL_SWITCH_HANDLE_T hSwitch, char* groupName,
                                         ZEL_SECURITY_MEMBER_ID_T memberID);
/** Makes a security set the active one, under admin mode and without a security edit. */
ZEL_API ZEL_RESULT_T zel_secActivateSecuritySet(ZEL_SWITCH_HANDLE_T hSwitch, char* securitySetName);
/** Deactivates the active security set. */
ZEL_API ZEL_RESULT_T zel_secDeactivateSecuritySet(ZEL_SWITCH_HANDLE_T hSwitch);

/* The reads below hand out lists that the caller frees with zel_libFreeMemory(); an empty list, and
 * every failure, is a count of 0 and NULL. A name, member or secret from the switch that the records
 * cannot hold gives ZEL_ERR_INVALID_RESPONSE, and so does a list longer than a security database holds:
 * more than 65,536 sets or groups, or more than 65,536 members of one group. */

/** The names of the configured security sets. */
ZEL_API ZEL_RESULT_T zel_secGetSecuritySetList(ZEL_SWITCH_HANDLE_T hSwitch, int* pNameCount,
                                               ZEL_SECURITY_SET_NAME_T** ppSecuritySetNames);
/** The groups of a configured security set. */
ZEL_API ZEL_RESULT_T zel_secGetSecuritySetGroups(ZEL_SWITCH_HANDLE_T hSwitch, char* securitySetName,
                                                 int* pGroupCount, ZEL_SECURITY_GROUP_T** ppGroups);
/** Every configured group. */
ZEL_API ZEL_RESULT_T zel_secGetGroupList(ZEL_SWITCH_HANDLE_T hSwitch, int* pGroupCount,
                                         ZEL_SECURITY_GROUP_T** ppGroups);
/** The members of a configured group, secrets included; their messages are masked in message dumps. */
ZEL_API ZEL_RESULT_T zel_secGetGroupMembers(ZEL_SWITCH_HANDLE_T hSwitch, char* groupName, int* pMemberCount,
                                            ZEL_SECURITY_MEMBER_T** ppMembers);
/** The active security set's name; empty after a failure. */
ZEL_API ZEL_RESULT_T zel_secGetActiveSecuritySetName(ZEL_SWITCH_HANDLE_T hSwitch,
                                                     ZEL_SECURITY_SET_NAME_T* securitySetName);
/** The groups of the active security set. */
ZEL_API ZEL_RESULT_T zel_secGetActiveSecuritySetGroups(ZEL_SWITCH_HANDLE_T hSwitch, int* pGroupCount,
                                                       ZEL_SECURITY_GROUP_T** ppGroups);
/** The members of a group of the active security set, as zel_secGetGroupMembers() reads them. */
ZEL_API ZEL_RESULT_T zel_secGetActiveGroupMembers(ZEL_SWITCH_HANDLE_T hSwitch, char* groupName,
                                                  int* pMemberCount, ZEL_SECURITY_MEMBER_T** ppMembers);

/** Reads a port's binding into *pConfig, cleared first. A negative portNo gives ZEL_ERR_INVALID_VALUE; a
 *  switch list of more than 32 WWNs, or an item of more than 16 digits, ZEL_ERR_INVALID_RESPONSE with no
 *  entries. */
ZEL_API ZEL_RESULT_T zel_secGetPortBindingConfig(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                                 ZEL_PORTBINDING_CONFIG_T* pConfig);
/** Makes the port's binding equal to config: reads the current one and sends only the differences (the
 *  enable switch, removals, additions) in one configuration transaction of the switch database. A
 *  DeviceNamesCount outside 0 to 32 gives ZEL_ERR_INVALID_VALUE with nothing sent. */
ZEL_API ZEL_RESULT_T zel_secSetPortBindingConfig(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                                 ZEL_PORTBINDING_CONFIG_T config);

/* The switch texts of the security enumerations and secrets. dest must hold 12 characters for the
 * enumerations and 41 for a secret; a NULL dest, or a NULL pSecret, is left alone (the From
 * converters then return NULL). */
/** The switch's text of a security type into dest (12 characters); returns dest. */
ZEL_API char* zel_smlCnvFromZELSecurityType(char* dest, ZEL_SECURITY_TYPE_T sectype);
/** The security type of a switch text. */
ZEL_API ZEL_SECURITY_TYPE_T zel_smlCnvToZELSecurityType(char* sectype);
/** The switch's text of an authentication mode into dest (12 characters); returns dest. */
ZEL_API char* zel_smlCnvFromZELAuthentMode(char* dest, ZEL_AUTHENTICATION_MODE_T authMode);
/** The authentication mode of a switch text. */
ZEL_API ZEL_AUTHENTICATION_MODE_T zel_smlCnvToZELAuthentMode(char* authMode);
/** The switch's text of a hash algorithm into dest (12 characters); returns dest. */
ZEL_API char* zel_smlCnvFromZELHash(char* dest, ZEL_HASH_ALGORITHM_T hashAlgorithm);
/** The hash algorithm of a switch text. */
ZEL_API ZEL_HASH_ALGORITHM_T zel_smlCnvToZELHash(char* hashAlgorithm);
/** SHA-1: 40 hexadecimal digits; MD5: 32 (the first 16 bytes); none: "0"; any other: "Other". */
ZEL_API char* zel_smlCnvFromZELSecret(char* dest, ZEL_HASH_ALGORITHM_T hashAlgorithm,
                                      ZEL_AUTHENTICATION_SECRET_T secret);
/** Clears the secret, then for SHA-1 and MD5 reads two digits per byte, at most 20 bytes; any other
 *  algorithm, or a NULL text, leaves it zero. */
ZEL_API void zel_smlCnvToZELSecret(ZEL_HASH_ALGORITHM_T hashAlgorithm, char* ssecret,
                                   ZEL_AUTHENTICATION_SECRET_T* pSecret);

ZEL_EXTERN_C_END

#endif
