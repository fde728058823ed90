/* Zoning: which server sees which disk.
 *
 * The object model builds zone sets in memory: members (one device or port each), zones (typed lists of
 * members), aliases (named lists of members that zones refer to through an ALIASNAME member) and zone
 * sets, which share their zones and aliases rather than copying them. A zone or alias lives until the
 * last zone set that holds it is destroyed, or until it is destroyed directly, which first takes it out
 * of every set. A zone or alias owns its members: after a successful add the caller must not destroy the
 * member. There is no locking in the object model; callers serialise their use of shared objects.
 *
 * Handles are checked by kind in every accessor: a handle of another kind is refused.
 *
 * Names of zones, aliases and zone sets have 1 to 64 characters, each a letter, a digit or one of "$^-_",
 * compared exactly (case matters).
 *
 * The zone server calls (zel_fzs*) read and change the switch's zoning database. Every change is one
 * zoning edit under admin mode, saved or cancelled before the call returns; no change runs in deferred
 * activation (ZEL_ERR_DEFERRED_MODE_ACTIVE). Zoning calls are refused in transparent mode
 * (ZEL_ERR_NOT_SUPPORTED_BY_MODE). A name that holds ';' or '.' is refused with ZEL_ERR_INVALID_VALUE
 * before anything is sent. Lists handed out are freed with zel_libFreeMemory() (or free()); on failure
 * their counts are 0 and their pointers NULL unless a call says otherwise. */
#ifndef ZEL_ZONING_H
#define ZEL_ZONING_H

#include "zel/base.h"
#include "zel/result.h"

ZEL_EXTERN_C_BEGIN

/** Object handles; each points to a record whose first word tells its kind. */
typedef void* ZEL_FZS_ZONEMEMBER_T;
typedef void* ZEL_FZS_ZONE_T;
typedef void* ZEL_FZS_ZONEALIAS_T;
typedef void* ZEL_FZS_ZONESET_T;

/** Names: at most 64 characters and the terminator. */
typedef char ZEL_FZS_ZONE_NAME_T[65];
typedef char ZEL_FZS_ALIAS_NAME_T[65];
typedef char ZEL_FZS_ZONESET_NAME_T[65];

typedef enum zel_fzs_zonemember_type_e ZEL_ENUM_BASE {
    ZEL_ZMT_UNKNOWN = 0,
    ZEL_ZMT_NODEPORTNAME = 1, /* a port WWN */
    ZEL_ZMT_DOMAIN_PORT = 2,  /* a domain ID and port number */
    ZEL_ZMT_NODEPORTID = 3,   /* an FC address */
    ZEL_ZMT_NODENAME = 4,     /* a node WWN; not supported by the switches */
    ZEL_ZMT_ALIASNAME = 5     /* the name of a zone alias */
} ZEL_FZS_ZONEMEMBER_TYPE_T;

/** A domain ID and port number; the three bytes between them are padding. */
typedef struct zel_fzs_domainportid_s {
    ZEL_DOMAINID_T DomainId;
    int32_t PortNo;
} ZEL_FZS_DOMAINPORTID_T;

/** A member's identifier, 68 bytes; the field of the member's type is the one in use. Passed by value
 *  and copied whole; clear it before filling one field, since the other bytes travel with it. */
typedef union zel_fzs_zonemember_identifier_u {
    ZEL_WWN_T NodePortName;
    ZEL_FZS_DOMAINPORTID_T DomainPortID;
    ZEL_FCADDR_T NodePortID;
    ZEL_WWN_T NodeName;
    ZEL_FZS_ALIAS_NAME_T AliasName;
} ZEL_FZS_ZONEMEMBER_IDENTIFIER_T;

typedef enum zel_fzs_zone_type_e ZEL_ENUM_BASE {
    ZEL_ZT_UNKNOWN = 0,
    ZEL_ZT_SOFT = 1,
    ZEL_ZT_HARD_VPF = 2,
    ZEL_ZT_HARD_ACL = 3,
    ZEL_ZT_OTHER = 255
} ZEL_FZS_ZONE_TYPE_T;

/** The limits of the switch's zoning database. */
typedef struct zel_fzs_limitations_t {
    int32_t MaxZonesets;
    int32_t MaxZones;
    int32_t MaxMembers; /* in the whole database */
    int32_t MaxZonesPerZoneset;
    int32_t MaxMembersPerZone;
    int32_t MaxAliases;
    int32_t MaxMembersPerAlias;
} ZEL_FZS_LIMITATIONS_T;

/** What devices outside every zone of the active zone set may see. */
typedef enum zel_def_zone_mode_e ZEL_ENUM_BASE {
    ZEL_DZM_UNKNOWN = 0,
    ZEL_DZM_ALL = 1,
    ZEL_DZM_NONE = 2,
    ZEL_DZM_OTHER = 255
} ZEL_DEF_ZONE_MODE_T;

/** How zoning merges when fabrics join. */
typedef enum zel_zone_merge_mode_e ZEL_ENUM_BASE {
    ZEL_MM_UNKNOWN = 0,
    ZEL_MM_ACTIVE = 1,
    ZEL_MM_ALL = 2,
    ZEL_MM_OTHER = 255
} ZEL_ZONE_MERGE_MODE_T;

/** The same setting in its older form: NOMERGE is ZEL_MM_ACTIVE, MERGE is ZEL_MM_ALL. */
typedef enum zel_zonedb_merge_mode_e ZEL_ENUM_BASE {
    ZEL_ZMM_UNKNOWN = 0,
    ZEL_ZMM_NOMERGE = 1,
    ZEL_ZMM_MERGE = 2,
    ZEL_ZMM_OTHER = 255
} ZEL_ZONEDB_MERGE_MODE_T;

/* ---- Members ---- */

/** A new member owned by the caller, or NULL: for ZEL_ZMT_NODENAME, for a port WWN of all 00 or all FF
 *  bytes, or when memory runs out. */
ZEL_API ZEL_FZS_ZONEMEMBER_T zel_MemberCreate(ZEL_FZS_ZONEMEMBER_TYPE_T memberType,
                                              ZEL_FZS_ZONEMEMBER_IDENTIFIER_T identifier);
/** Copies the member's type and all 68 identifier bytes out. 3 for NULL, 9 for a handle that is no
 *  member. */
ZEL_API ZEL_RESULT_T zel_MemberGetAttr(ZEL_FZS_ZONEMEMBER_T member, ZEL_FZS_ZONEMEMBER_TYPE_T* pMemberType,
                                       ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* pIdentifier);
/** Replaces type and identifier. 3 for NULL or a handle that is no member; 9 for ZEL_ZMT_NODENAME, the
 *  member then unchanged. */
ZEL_API ZEL_RESULT_T zel_MemberSetAttr(ZEL_FZS_ZONEMEMBER_T member, ZEL_FZS_ZONEMEMBER_TYPE_T memberType,
                                       ZEL_FZS_ZONEMEMBER_IDENTIFIER_T identifier);
/** 0 when both members name the same device or port (two NULLs too), nonzero otherwise; for two port
 *  or node WWNs the byte comparison's result, which orders them. */
ZEL_API int zel_MemberCompare(ZEL_FZS_ZONEMEMBER_T member1, ZEL_FZS_ZONEMEMBER_T member2);
/** Frees a member the caller owns and sets *pMember to NULL. 3 for a NULL pMember, 9 when *pMember is
 *  no member. */
ZEL_API ZEL_RESULT_T zel_MemberDestroy(ZEL_FZS_ZONEMEMBER_T* pMember);
/** The identifier of a typed text: a port WWN as 16 hexadecimal digits, a domain and port as 4 ("0a1f"
 *  is domain 0x0a, port 0x1f), an FC address as 6, an alias by its name. Only the type's field of
 *  *memberID is written. ZEL_ERR_INVALID_PARAMETER for NULL, ZEL_ZMT_UNKNOWN, a text of the wrong length
 *  or with a character that is no hexadecimal digit, an invalid alias name, and the types without a text
 *  form; *memberID is then untouched. */
ZEL_API ZEL_RESULT_T zel_strToMemberIdentifier(const char* memberString, ZEL_FZS_ZONEMEMBER_TYPE_T memberType,
                                               ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* memberID);

/* ---- Zones ---- */

/** A new SOFT zone without members, owned by the caller, or NULL (an invalid name, no memory). */
ZEL_API ZEL_FZS_ZONE_T zel_ZoneCreate(const char* name);
/** A new zone of another name with the source's type and copies of its members, in no zone set; NULL
 *  when the name equals the source's or is invalid. */
ZEL_API ZEL_FZS_ZONE_T zel_ZoneCreateCopy(ZEL_FZS_ZONE_T originalZone, const char* name);
/** Takes the zone out of every zone set, frees it with its members and sets *pZone to NULL. */
ZEL_API ZEL_RESULT_T zel_ZoneDestroy(ZEL_FZS_ZONE_T* pZone);
/** Copies the zone's name, terminated. 3 for NULL, 9 for a handle that is no zone. */
ZEL_API ZEL_RESULT_T zel_ZoneGetName(ZEL_FZS_ZONE_T zone, ZEL_FZS_ZONE_NAME_T* pName);
/** 10 for more than 64 characters, ZEL_ERR_INVALID_NAME for an invalid name, ZEL_ERR_ZONE_ALREADY_EXISTS
 *  when a zone set holding the zone holds a zone of that name (the zone itself included). */
ZEL_API ZEL_RESULT_T zel_ZoneSetName(ZEL_FZS_ZONE_T zone, const char* name);
/** 3 for NULL, 9 for a handle that is no zone. */
ZEL_API ZEL_RESULT_T zel_ZoneGetType(ZEL_FZS_ZONE_T zone, ZEL_FZS_ZONE_TYPE_T* pType);
/** A type other than SOFT is refused with 9 while the zone holds a member that is no domain and port;
 *  members added later are not checked against it. 3 for a handle that is no zone. */
ZEL_API ZEL_RESULT_T zel_ZoneSetType(ZEL_FZS_ZONE_T zone, ZEL_FZS_ZONE_TYPE_T type);
/** The number of members; 0 for a handle that is no zone. */
ZEL_API int zel_ZoneGetMemberCount(ZEL_FZS_ZONE_T zone);
/** Takes the member over. ZEL_ERR_MEMBER_ALREADY_EXISTS for one equal to a member of the zone; the
 *  caller then keeps it. */
ZEL_API ZEL_RESULT_T zel_ZoneAddMember(ZEL_FZS_ZONE_T zone, ZEL_FZS_ZONEMEMBER_T member);
/** Frees the very member object given and sets *pMember to NULL; ZEL_ERR_MEMBER_NOT_FOUND when that
 *  object is not in the zone. */
ZEL_API ZEL_RESULT_T zel_ZoneDeleteMember(ZEL_FZS_ZONE_T zone, ZEL_FZS_ZONEMEMBER_T* pMember);
/** The first member of that type and identifier, or NULL. */
ZEL_API ZEL_FZS_ZONEMEMBER_T zel_ZoneFindMember(ZEL_FZS_ZONE_T zone, ZEL_FZS_ZONEMEMBER_TYPE_T memberType,
                                                ZEL_FZS_ZONEMEMBER_IDENTIFIER_T identifier);
/** The member at the 0-based index, or NULL. */
ZEL_API ZEL_FZS_ZONEMEMBER_T zel_ZoneListMembers(ZEL_FZS_ZONE_T zone, int zoneindex);
/** 0 for a valid name, 3 for NULL, ZEL_ERR_INVALID_NAME otherwise. */
ZEL_API ZEL_RESULT_T zel_ZoneTestName(const char* name);

/* ---- Aliases: as zones, without a type; an alias holds no ALIASNAME member. ---- */

/** A new alias without members, owned by the caller, or NULL; as zel_ZoneCreate(). */
ZEL_API ZEL_FZS_ZONEALIAS_T zel_ZoneAliasCreate(const char* name);
/** As zel_ZoneCreateCopy(). */
ZEL_API ZEL_FZS_ZONEALIAS_T zel_ZoneAliasCreateCopy(ZEL_FZS_ZONEALIAS_T originalAlias, const char* name);
/** As zel_ZoneDestroy(): takes the alias out of every zone set, frees it and sets *pAlias to NULL. */
ZEL_API ZEL_RESULT_T zel_ZoneAliasDestroy(ZEL_FZS_ZONEALIAS_T* pAlias);
/** As zel_ZoneGetName(). */
ZEL_API ZEL_RESULT_T zel_ZoneAliasGetName(ZEL_FZS_ZONEALIAS_T alias, ZEL_FZS_ALIAS_NAME_T* pName);
/** As zel_ZoneSetName(), with ZEL_ERR_ZONE_ALIAS_ALREADY_EXISTS. */
ZEL_API ZEL_RESULT_T zel_ZoneAliasSetName(ZEL_FZS_ZONEALIAS_T alias, const char* name);
/** As zel_ZoneGetMemberCount(). */
ZEL_API int zel_ZoneAliasGetMemberCount(ZEL_FZS_ZONEALIAS_T alias);
/** As zel_ZoneAddMember(); an ALIASNAME member is refused with 3. */
ZEL_API ZEL_RESULT_T zel_ZoneAliasAddMember(ZEL_FZS_ZONEALIAS_T alias, ZEL_FZS_ZONEMEMBER_T member);
/** As zel_ZoneDeleteMember(). */
ZEL_API ZEL_RESULT_T zel_ZoneAliasDeleteMember(ZEL_FZS_ZONEALIAS_T alias, ZEL_FZS_ZONEMEMBER_T* pMember);
/** As zel_ZoneFindMember(). */
ZEL_API ZEL_FZS_ZONEMEMBER_T zel_ZoneAliasFindMember(ZEL_FZS_ZONEALIAS_T alias,
                                                     ZEL_FZS_ZONEMEMBER_TYPE_T memberType,
                                                     ZEL_FZS_ZONEMEMBER_IDENTIFIER_T identifier);
/** As zel_ZoneListMembers(). */
ZEL_API ZEL_FZS_ZONEMEMBER_T zel_ZoneAliasListMembers(ZEL_FZS_ZONEALIAS_T alias, int zoneindex);
/** As zel_ZoneTestName(). */
ZEL_API ZEL_RESULT_T zel_ZoneAliasTestName(const char* name);

/* ---- Zone sets ---- */

/** A new empty zone set owned by the caller, or NULL. */
ZEL_API ZEL_FZS_ZONESET_T zel_ZonesetCreate(const char* name);
/** A new zone set of another name sharing every zone and alias of the source; NULL on failure. */
ZEL_API ZEL_FZS_ZONESET_T zel_ZonesetCreateCopy(ZEL_FZS_ZONESET_T originalZoneset, const char* name);
/** Gives up every zone and alias, destroys those no other zone set holds, frees the set and sets
 *  *pZoneset to NULL. */
ZEL_API ZEL_RESULT_T zel_ZonesetDestroy(ZEL_FZS_ZONESET_T* pZoneset);
/** Copies the zone set's name, terminated. 3 for NULL, 9 for a handle that is no zone set. */
ZEL_API ZEL_RESULT_T zel_ZonesetGetName(ZEL_FZS_ZONESET_T zoneset, ZEL_FZS_ZONESET_NAME_T* pName);
/** 10 for more than 64 characters, ZEL_ERR_INVALID_NAME for an invalid name; other zone sets' names are
 *  not looked at. */
ZEL_API ZEL_RESULT_T zel_ZonesetSetName(ZEL_FZS_ZONESET_T zoneset, const char* name);
/** As zel_ZoneTestName(). */
ZEL_API ZEL_RESULT_T zel_ZonesetTestName(const char* name);
/** The number of zones; 0 for a handle that is no zone set. */
ZEL_API int zel_ZonesetGetZoneCount(ZEL_FZS_ZONESET_T zoneset);
/** The number of aliases; 0 for a handle that is no zone set. */
ZEL_API int zel_ZonesetGetAliasCount(ZEL_FZS_ZONESET_T zoneset);
/** Shares the zone with the set. ZEL_ERR_ZONE_ALREADY_EXISTS when the set holds a zone of that name. */
ZEL_API ZEL_RESULT_T zel_ZonesetAddZone(ZEL_FZS_ZONESET_T zoneset, ZEL_FZS_ZONE_T zone);
/** Takes the zone out of the set without freeing it, even when no set holds it any more. */
ZEL_API ZEL_RESULT_T zel_ZonesetRemoveZone(ZEL_FZS_ZONESET_T zoneset, ZEL_FZS_ZONE_T zone);
/** As zel_ZonesetAddZone(), with ZEL_ERR_ZONE_ALIAS_ALREADY_EXISTS. */
ZEL_API ZEL_RESULT_T zel_ZonesetAddAlias(ZEL_FZS_ZONESET_T zoneset, ZEL_FZS_ZONEALIAS_T alias);
/** As zel_ZonesetRemoveZone(). */
ZEL_API ZEL_RESULT_T zel_ZonesetRemoveAlias(ZEL_FZS_ZONESET_T zoneset, ZEL_FZS_ZONEALIAS_T alias);
/** The zone of that exact name, or NULL (also for a name of more than 64 characters). */
ZEL_API ZEL_FZS_ZONE_T zel_ZonesetFindZone(ZEL_FZS_ZONESET_T zoneset, const char* name);
/** The alias of that exact name, or NULL (also for a name of more than 64 characters). */
ZEL_API ZEL_FZS_ZONEALIAS_T zel_ZonesetFindAlias(ZEL_FZS_ZONESET_T zoneset, const char* name);
/** The zone at the 0-based index, or NULL. */
ZEL_API ZEL_FZS_ZONE_T zel_ZonesetListZones(ZEL_FZS_ZONESET_T zoneset, int zoneindex);
/** The alias at the 0-based index, or NULL. */
ZEL_API ZEL_FZS_ZONEALIAS_T zel_ZonesetListAliases(ZEL_FZS_ZONESET_T zoneset, int zoneindex);

/* ---- Zone set text ---- */

/** Writes the zone set as text into *ppBuffer, a heap buffer of *pBufferSize bytes or NULL with size 0;
 *  a buffer too small for the text and its terminator is reallocated to exactly that size, and the new
 *  size stored. The caller frees the buffer. ZEL_ERR_INVALID_VALUE for an alias member whose name is
 *  invalid; ZEL_ERR_MEMORY_ALLOC_ERROR with buffer and size unchanged. */
ZEL_API ZEL_RESULT_T zel_ZonesetSaveToXML(ZEL_FZS_ZONESET_T zoneset, int* pBufferSize, char** ppBuffer);
/** A new zone set, owned by the caller, from the first bufferSize bytes of text (no terminator needed);
 *  NULL, with nothing left behind, when any part of it cannot be read or built. */
ZEL_API ZEL_FZS_ZONESET_T zel_ZonesetCreateFromXML(int bufferSize, const char* buffer);

/* ---- Lists from the switch ---- */

/* A list longer than any zoning database holds, more than 65,536 names or more than 262,144 members of
 * one zone or alias, is a switch that does not end it: the call gives ZEL_ERR_INVALID_RESPONSE, with a
 * count of 0 and no list, and the zoning context is put back as after any failure. */

/** The names of the zone sets of the configured database. */
ZEL_API ZEL_RESULT_T zel_fzsGetZonesetList(ZEL_SWITCH_HANDLE_T hSwitch, int* pNameCount,
                                           ZEL_FZS_ZONESET_NAME_T** ppZonesetNames);
/** The names of the zones of the configured database. */
ZEL_API ZEL_RESULT_T zel_fzsGetZoneList(ZEL_SWITCH_HANDLE_T hSwitch, int* pNameCount,
                                        ZEL_FZS_ZONE_NAME_T** ppZoneNames);
/** The names of the zones of one zone set of the configured database. */
ZEL_API ZEL_RESULT_T zel_fzsGetZonesetZoneList(ZEL_SWITCH_HANDLE_T hSwitch, const char* zonesetName,
                                               int* pNameCount, ZEL_FZS_ZONE_NAME_T** ppZoneNames);
/** The members of a zone of the configured database. ZEL_ERR_FAILED when the switch repeats a member;
 *  the members before it are then in the outputs and must be freed. */
ZEL_API ZEL_RESULT_T zel_fzsGetZoneMemberList(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneName,
                                              int* pMemberCount, ZEL_FZS_ZONEMEMBER_TYPE_T** ppMemberTypes,
                                              ZEL_FZS_ZONEMEMBER_IDENTIFIER_T** ppMemberIDs);
/** ZEL_ERR_NO_ACTIVE_ZONESET when no zone set is active. */
ZEL_API ZEL_RESULT_T zel_fzsGetActiveZonesetName(ZEL_SWITCH_HANDLE_T hSwitch,
                                                 ZEL_FZS_ZONESET_NAME_T* pZonesetName);
/** Zones that no zone set holds. When reading a zone set's zones fails, the error comes back with the
 *  zone list as reduced so far, to be freed when the count is above 0. */
ZEL_API ZEL_RESULT_T zel_fzsGetOrphanZoneList(ZEL_SWITCH_HANDLE_T hSwitch, int* pNameCount,
                                              ZEL_FZS_ZONE_NAME_T** ppZoneNames);

/* ---- Whole zone sets from the switch; the caller destroys them with zel_ZonesetDestroy(). ---- */

/* A zone list or alias list of more than 65,536 names (a name that a page repeats counts again), a zone
 * set of more than 65,536 aliases, or of more than 262,144 members in all its zones and aliases together,
 * is a switch that does not end a list: the call gives ZEL_ERR_INVALID_RESPONSE with no zone set, and the
 * zoning context is put back as after any failure. */

/** The active zone set, whole; ZEL_ERR_NO_ACTIVE_ZONESET when none is active. */
ZEL_API ZEL_RESULT_T zel_fzsGetActiveZoneset(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_FZS_ZONESET_T* pActiveZoneset);
/** A zone set of the configured database, whole; ZEL_ERR_FAILED for a name that breaks the name rule. */
ZEL_API ZEL_RESULT_T zel_fzsGetZoneset(ZEL_SWITCH_HANDLE_T hSwitch, const char* zonesetName,
                                       ZEL_FZS_ZONESET_T* pZoneset);
/** Every zone and alias of the configured database in one new zone set named zonesetName (cut to 64
 *  characters; ZEL_ERR_FAILED when it breaks the name rule); *zoneset is written only on success. */
ZEL_API ZEL_RESULT_T zel_fzsGetAllZonesAndAliases(ZEL_SWITCH_HANDLE_T hSwitch, const char* zonesetName,
                                                  ZEL_FZS_ZONESET_T* zoneset);

/* ---- The zoning database ---- */

/** Deletes every zone set, zone and alias of the zoning database. */
ZEL_API ZEL_RESULT_T zel_fzsClearZoneDB(ZEL_SWITCH_HANDLE_T hSwitch);
/** Sends the switch's zoning restore command under an admin mode of its own; not while the handle holds
 *  admin mode, nor in deferred activation. */
ZEL_API ZEL_RESULT_T zel_fzsRestoreZoneDB(ZEL_SWITCH_HANDLE_T hSwitch);
/** Copies the active zone set into the zoning database. ZEL_ERR_INVALID_PARAMETER for a NULL handle;
 *  ZEL_ERR_COMMAND_NOT_SUPPORTED on platform ZEL_PFM_VANTIX and below firmware 0x06080000. */
ZEL_API ZEL_RESULT_T zel_fzsCaptureActiveZoneset(ZEL_SWITCH_HANDLE_T hSwitch);

/** Writes the zone set with its aliases and zones into the zoning database, replacing the zone set,
 *  zones and aliases of the same names. It does not activate it; the object stays the caller's. */
ZEL_API ZEL_RESULT_T zel_fzsAddZoneset(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_FZS_ZONESET_T zoneset);
/** Makes a zone set of the database the active one. */
ZEL_API ZEL_RESULT_T zel_fzsActivateZoneset(ZEL_SWITCH_HANDLE_T hSwitch, const char* zonesetName);
/** Deactivates the active zone set. */
ZEL_API ZEL_RESULT_T zel_fzsDeactivateZoneset(ZEL_SWITCH_HANDLE_T hSwitch);

/* ---- Zones on the switch ---- */

/** Creates the zone with its type and members in the database, in no zone set. */
ZEL_API ZEL_RESULT_T zel_fzsCreateZone(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_FZS_ZONE_T zone);
/** Deletes a zone from the database. */
ZEL_API ZEL_RESULT_T zel_fzsDeleteZone(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneName);
/** ZEL_ERR_INVALID_VALUE, before any traffic, for a member of type UNKNOWN or NODENAME, a domain ID of
 *  0, a port number outside 0 to 4095, or an invalid alias name. memberCount 0 succeeds without
 *  traffic. */
ZEL_API ZEL_RESULT_T zel_fzsAddZoneMembers(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneName, int memberCount,
                                           const ZEL_FZS_ZONEMEMBER_TYPE_T* pMemberTypes,
                                           const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* pMemberIDs);
/** Removes members from a zone. The switch judges the members, except that a port number outside 0 to
 *  4095 and an invalid alias name give ZEL_ERR_INVALID_VALUE before any traffic. memberCount 0 succeeds
 *  without traffic. */
ZEL_API ZEL_RESULT_T zel_fzsRemoveZoneMembers(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneName,
                                              int memberCount, const ZEL_FZS_ZONEMEMBER_TYPE_T* pMemberTypes,
                                              const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* pMemberIDs);
/** The type of a zone of the database. */
ZEL_API ZEL_RESULT_T zel_fzsGetZoneType(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneName,
                                        ZEL_FZS_ZONE_TYPE_T* pZoneType);
/** UNKNOWN and OTHER are refused with 9, and HARD_VPF from firmware 4.0 on. */
ZEL_API ZEL_RESULT_T zel_fzsSetZoneType(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneName,
                                        ZEL_FZS_ZONE_TYPE_T zoneType);
/** A second name of 65 characters or more gives ZEL_ERR_INVALID_VALUE. */
ZEL_API ZEL_RESULT_T zel_fzsRenameZone(ZEL_SWITCH_HANDLE_T hSwitch, const char* oldName, const char* newName);
/** Has the switch copy a zone under the name copyName. */
ZEL_API ZEL_RESULT_T zel_fzsCopyZone(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneName, const char* copyName);

/* ---- Zone sets on the switch ---- */

/** Adds a zone to a zone set, creating the zone (without members) when the switch does not know it. It
 *  asks for admin mode in the same message as the change, so it is refused with
 *  ZEL_ERR_ADMINMODE_MISMATCH while the handle holds admin mode. */
ZEL_API ZEL_RESULT_T zel_fzsAddZone(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneName,
                                    const char* zonesetName);
/** Takes a zone out of a zone set. */
ZEL_API ZEL_RESULT_T zel_fzsRemoveZone(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneName,
                                       const char* zonesetName);
/** Removes the zone set and deletes those of its zones that no other zone set holds. */
ZEL_API ZEL_RESULT_T zel_fzsRemoveZoneset(ZEL_SWITCH_HANDLE_T hSwitch, const char* zonesetName);
/** Removes the zone set and keeps its zones. */
ZEL_API ZEL_RESULT_T zel_fzsRemoveZonesetOnly(ZEL_SWITCH_HANDLE_T hSwitch, const char* zonesetName);
/** Creates an empty zone set. */
ZEL_API ZEL_RESULT_T zel_fzsCreateZoneset(ZEL_SWITCH_HANDLE_T hSwitch, const char* zonesetName);
/** Renames a zone set. */
ZEL_API ZEL_RESULT_T zel_fzsRenameZoneset(ZEL_SWITCH_HANDLE_T hSwitch, const char* oldName,
                                          const char* newName);
/** Has the switch copy a zone set under the name copyName. */
ZEL_API ZEL_RESULT_T zel_fzsCopyZoneset(ZEL_SWITCH_HANDLE_T hSwitch, const char* zonesetName,
                                        const char* copyName);
/** Deletes every zone that no zone set holds. */
ZEL_API ZEL_RESULT_T zel_fzsDeleteOrphanZones(ZEL_SWITCH_HANDLE_T hSwitch);

/* ---- Aliases on the switch ---- */

/** Creates an alias without members. */
ZEL_API ZEL_RESULT_T zel_fzsAddZoneAlias(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneAliasName);
/** Deletes an alias. */
ZEL_API ZEL_RESULT_T zel_fzsDeleteZoneAlias(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneAliasName);
/** As zel_fzsAddZoneMembers(); an ALIASNAME member is refused too. */
ZEL_API ZEL_RESULT_T zel_fzsAddZoneAliasMembers(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneAliasName,
                                                int memberCount,
                                                const ZEL_FZS_ZONEMEMBER_TYPE_T* pMemberTypes,
                                                const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* pMemberIDs);
/** As zel_fzsRemoveZoneMembers(), for an alias. */
ZEL_API ZEL_RESULT_T zel_fzsRemoveZoneAliasMembers(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneAliasName,
                                                   int memberCount,
                                                   const ZEL_FZS_ZONEMEMBER_TYPE_T* pMemberTypes,
                                                   const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* pMemberIDs);
/** Alias names longer than 64 characters are cut. At most 65,536, as the lists above. */
ZEL_API ZEL_RESULT_T zel_fzsGetZoneAliasList(ZEL_SWITCH_HANDLE_T hSwitch, int* pNameCount,
                                             ZEL_FZS_ALIAS_NAME_T** ppZoneAliasNames);
/** The members of an alias. ZEL_ERR_FAILED when the switch repeats a member, with nothing handed out.
 *  More than 262,144 give ZEL_ERR_INVALID_RESPONSE, as the lists above. */
ZEL_API ZEL_RESULT_T zel_fzsGetZoneAliasMemberList(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneAliasName,
                                                   int* pMemberCount,
                                                   ZEL_FZS_ZONEMEMBER_TYPE_T** ppMemberTypes,
                                                   ZEL_FZS_ZONEMEMBER_IDENTIFIER_T** ppMemberIDs);

/* ---- Zoning settings ---- */

/** The database's limits; ZEL_ERR_COMMAND_NOT_SUPPORTED on platforms outside the full-SML group. When a
 *  limit cannot be read, its error comes back with the limits read before it filled in. */
ZEL_API ZEL_RESULT_T zel_fzsGetZoningLimitations(ZEL_SWITCH_HANDLE_T hSwitch,
                                                 ZEL_FZS_LIMITATIONS_T* pLimitations);
/** The default zone mode. */
ZEL_API ZEL_RESULT_T zel_fzsGetDefaultZoneMode(ZEL_SWITCH_HANDLE_T hSwitch,
                                               ZEL_DEF_ZONE_MODE_T* pDefaultMode);
/** Sets the default zone mode. */
ZEL_API ZEL_RESULT_T zel_fzsSetDefaultZoneMode(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_DEF_ZONE_MODE_T DefaultMode);
/** The zone merge mode. */
ZEL_API ZEL_RESULT_T zel_fzsGetZoneMergeMode(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_ZONE_MERGE_MODE_T* pMode);
/** Only ZEL_MM_ACTIVE and ZEL_MM_ALL are written; ZEL_MM_ALL is refused with 9 on firmware 1.2, 1.4 and
 *  1.5. */
ZEL_API ZEL_RESULT_T zel_fzsSetZoneMergeMode(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_ZONE_MERGE_MODE_T mode);
/** The merge mode of the zoning database. */
ZEL_API ZEL_RESULT_T zel_fzsGetZoneDBMergeMode(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_ZONEDB_MERGE_MODE_T* pMode);
/** Sets the merge mode of the zoning database. */
ZEL_API ZEL_RESULT_T zel_fzsSetZoneDBMergeMode(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_ZONEDB_MERGE_MODE_T mode);
/** The zoning auto-save setting. */
ZEL_API ZEL_RESULT_T zel_fzsGetAutoSaveMode(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T* pAutoSaveEnabled);
/** Sets the zoning auto-save setting. */
ZEL_API ZEL_RESULT_T zel_fzsSetAutoSaveMode(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T autoSaveEnabled);
/** The discard-inactive-zoning setting. */
ZEL_API ZEL_RESULT_T zel_fzsGetDiscardInactiveZoning(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T* pEnabled);
/** Sets the discard-inactive-zoning setting. */
ZEL_API ZEL_RESULT_T zel_fzsSetDiscardInactiveZoning(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T enabled);
/** ZEL_FALSE without traffic on switches without the default zone switch or before firmware 5.0. */
ZEL_API ZEL_RESULT_T zel_fzsGetDefaultZoneEnable(ZEL_SWITCH_HANDLE_T hSwitch,
                                                 ZEL_BOOLEAN_T* pDefaultZoneEnabled);
/** Enabling needs the default zone feature (else 4) and firmware 5.0 (else 9). */
ZEL_API ZEL_RESULT_T zel_fzsSetDefaultZoneEnable(ZEL_SWITCH_HANDLE_T hSwitch,
                                                 ZEL_BOOLEAN_T defaultZoneEnabled);

ZEL_EXTERN_C_END

#endif
