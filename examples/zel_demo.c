/* A short client of the library: connect to a switch, show its attributes, its ports and the fabric's
 * devices, activate a zone set, receive one event, disconnect.
 *
 *     zel_demo ADDRESS [USER PASSWORD]
 */
#define _POSIX_C_SOURCE 200809L /* clock_gettime and the threads, under strict C99 */

#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "zel_api.h"

/* Walks through the library from the command line: main connects, runs tour and disconnects even
   when a step of the tour failed. tour calls the steps in a fixed order, and the first failure is
   printed by fail and becomes the exit status. The port count read by show_switch sizes the port
   table. For the last step, on_event and wait_for_event share this struct: the mutex guards the
   count and the event, and the condition wakes the waiting thread. */
struct waiter {
    pthread_mutex_t lock;
    pthread_cond_t arrived;
    /* Events received so far; zero means that there is nothing to read in the event below. */
    int count;
    /* A copy of the first event only; later ones just raise the count. */
    ZEL_EVENT_T event;
};

static void on_event(ZEL_SWITCH_HANDLE_T handle, ZEL_EVENT_T* event, void* aux) {
    /* The pointer that wait_for_event passed with the registration. */
    struct waiter* waiter = aux;
    (void)handle;
    pthread_mutex_lock(&waiter->lock);
    /* The first call sees 0 and copies the event, the next sees 1 and leaves the copy alone.
       Copying lets the waiting thread read it after this callback has returned. */
    if (waiter->count++ == 0) waiter->event = *event;
    pthread_cond_signal(&waiter->arrived);
    pthread_mutex_unlock(&waiter->lock);
}

/* Returns 1 so that a caller can report and leave with the exit status in one statement. */
static int fail(const char* what, ZEL_RESULT_T rc) {
    fprintf(stderr, "%s: %d %s\n", what, (int)rc, zel_strerror(rc));
    return 1;
}

/* The port table: a few attributes of every port, read for all ports in one batch. */

static const char* flag_text(ZEL_FLAG_T flag) {
    /* A flag that is neither true nor false is shown as a dash rather than as "no". */
    return flag == ZEL_FLAG_TRUE ? "yes" : flag == ZEL_FLAG_FALSE ? "no" : "-";
}

/* Prints one row; the last column is the port's WWPN or, if that was not read, the port's own
   result. */
static void print_port(const ZEL_PORTATTRS_T* attrs, ZEL_RESULT_T result) {
    /* The bytes behind this pointer are used only once the check below says that the WWPN was
       read. */
    const unsigned char* wwn = zel_PortAttrsWWPN(attrs);
    printf("%4d  %5d  %4d  %5d  %9s  ", (int)zel_PortAttrsPort(attrs), (int)zel_PortAttrsState(attrs),
           (int)zel_PortAttrsType(attrs), (int)zel_PortAttrsLinkSpeed(attrs),
           flag_text(zel_PortAttrsIsLoggedIn(attrs)));
    if (zel_PortAttrsWWPNReadOK(attrs)) {
        printf("%02x:%02x:%02x:%02x:%02x:%02x:%02x:%02x\n", wwn[0], wwn[1], wwn[2], wwn[3], wwn[4], wwn[5],
               wwn[6], wwn[7]);
    } else {
        printf("(%d %s)\n", (int)result, zel_strerror(result));
    }
}

/* Each port's own trouble shows in its row; only a batch that could not be exchanged fails. */
static ZEL_RESULT_T print_port_table(ZEL_SWITCH_HANDLE_T handle, int ports) {
    /* The number of ports must be above zero, which tour checks: calloc may return NULL for zero
       elements, and the first result is read below. */
    ZEL_PORTATTRS_T** list = calloc((size_t)ports, sizeof *list);
    ZEL_RESULT_T* results = calloc((size_t)ports, sizeof *results);
    /* Stands unless the batch runs, so a failed allocation at any point ends in this result. */
    ZEL_RESULT_T rc = ZEL_ERR_MEMORY_ALLOC_ERROR;
    /* Counts the objects that exist, so the cleanup destroys exactly those. If the fourth creation
       fails, this stays at 3, the batch is skipped and three objects are destroyed. */
    int created = 0;
    int port;
    if (list != NULL && results != NULL) {
        while (created < ports && (list[created] = zel_PortAttrsCreate((uint16_t)created)) != NULL) ++created;
        if (created == ports) rc = zel_swPortAttrsGet(handle, (size_t)ports, list, results);
    }
    /* The first port's result tells whether the batch as a whole was exchanged. If it was, the
       table is printed and the result becomes success, even where the call reported trouble with
       single ports. */
    if (created == ports && results != NULL && results[0] != ZEL_ERR_FAILED) {
        printf("port  state  type  speed  logged in  WWPN\n");
        for (port = 0; port < ports; ++port) print_port(list[port], results[port]);
        rc = ZEL_SUCCESS;
    }
    for (port = 0; port < created; ++port) zel_PortAttrsDestroy(list[port]);
    free(list);
    free(results);
    return rc;
}

/* The switch itself; its port count sizes the port table. */
static ZEL_RESULT_T show_switch(ZEL_SWITCH_HANDLE_T handle, int* ports) {
    ZEL_SWITCH_ATTRIBUTES_T attributes;
    ZEL_RESULT_T rc = zel_swSwitchGetAttributes(handle, &attributes);
    /* The caller's port count is left as it was when the read fails. */
    if (rc != ZEL_SUCCESS) return rc;
    printf("model: %s\n", attributes.Model);
    printf("serial number: %s, firmware %s\n", attributes.SerialNo, attributes.FirmwareImageVersion);
    printf("domain %u, %d ports on %d blade(s), %s\n", (unsigned)attributes.DomainID, attributes.PortCount,
           attributes.BladeCount, attributes.PrincipalSwitch == ZEL_TRUE ? "principal" : "not principal");
    *ports = attributes.PortCount;
    return ZEL_SUCCESS;
}

/* The fabric's name server: every registered device, with the switch and port it is on. */
static ZEL_RESULT_T print_devices(ZEL_SWITCH_HANDLE_T handle) {
    int count = 0;
    int i;
    ZEL_UNS_RECORD_T* records = NULL;
    ZEL_RESULT_T rc = zel_unsGetFabricNameserverData(handle, &count, &records);
    if (rc != ZEL_SUCCESS) return rc;
    printf("%d device(s) in the fabric's name server\n", count);
    for (i = 0; i < count; ++i) {
        /* Eight bytes at two hex digits each take 16 characters, and the 17th is for the
           terminator. */
        char port[17];
        char sw[17];
        zel_ByteToStr(port, records[i].PortName, 8);
        zel_ByteToStr(sw, records[i].SwitchName, 8);
        /* Ends both strings here, so printing them does not depend on the conversion doing so. */
        port[16] = sw[16] = '\0';
        /* The three address bytes print as six digits: 01, 0e and 00 give 010e00. */
        printf("  %02x%02x%02x %s on switch %s port %d\n", records[i].PortId[0], records[i].PortId[1],
               records[i].PortId[2], port, sw, records[i].SwitchPort);
    }
    /* The records come from the library and go back through its own free function, unlike the
       calloc arrays of the port table. */
    zel_libFreeMemory(records);
    return ZEL_SUCCESS;
}

/* Zoning: a zone set of one zone, built, written to the switch and activated. */
static ZEL_RESULT_T activate_zoneset(ZEL_SWITCH_HANDLE_T handle) {
    ZEL_FZS_ZONESET_T zoneset = zel_ZonesetCreate("demo_set");
    ZEL_FZS_ZONE_T zone = zel_ZoneCreate("demo_zone");
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T server = {{0}};
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T disk = {{0}};
    ZEL_FZS_ZONESET_NAME_T active = {0};
    ZEL_RESULT_T rc;

    if (zoneset == NULL || zone == NULL) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    /* The type tells how the text is read, so each member must be created below with the same type
       as its identifier was parsed with. */
    zel_strToMemberIdentifier("2100001b32a0c0de", ZEL_ZMT_NODEPORTNAME, &server);
    zel_strToMemberIdentifier("010e", ZEL_ZMT_DOMAIN_PORT, &disk);
    zel_ZoneAddMember(zone, zel_MemberCreate(ZEL_ZMT_NODEPORTNAME, server));
    zel_ZoneAddMember(zone, zel_MemberCreate(ZEL_ZMT_DOMAIN_PORT, disk));
    /* From here the zone is reached through the set, and only the set is destroyed at the end. */
    zel_ZonesetAddZone(zoneset, zone);

    /* Each further step runs only if the one before succeeded, so the first failure's code is the
       one returned, and the local set is destroyed either way. */
    rc = zel_fzsAddZoneset(handle, zoneset);
    /* Activation goes by name, so the set must have been written to the switch first. */
    if (rc == ZEL_SUCCESS) rc = zel_fzsActivateZoneset(handle, "demo_set");
    /* Asks the switch for the name, so the line printed is its answer and not the name used above. */
    if (rc == ZEL_SUCCESS) rc = zel_fzsGetActiveZonesetName(handle, &active);
    if (rc == ZEL_SUCCESS) printf("active zone set: %s\n", active);
    zel_ZonesetDestroy(&zoneset);
    return rc;
}

/* Registers for port state changes and waits for the first one. */
static ZEL_RESULT_T wait_for_event(ZEL_SWITCH_HANDLE_T handle) {
    /* Ready before the registration, because the callback may lock the mutex before that call
       returns. */
    struct waiter waiter = {PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER, 0, {0}};
    ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_SUCCESS}};
    struct timespec deadline;
    ZEL_RESULT_T rc = zel_enRegisterForEventList(handle, on_event, &waiter, blocks, 1);
    /* The call and the single event block each have a result, and both must be a success. */
    if (rc == ZEL_SUCCESS) rc = blocks[0].result;
    if (rc != ZEL_SUCCESS) return rc;
    printf("waiting for a port state change...\n");
    /* A condition variable with default attributes measures its deadline on this clock. */
    clock_gettime(CLOCK_REALTIME, &deadline);
    /* An absolute time, so wakeups without an event do not lengthen the 15 seconds. */
    deadline.tv_sec += 15;
    pthread_mutex_lock(&waiter.lock);
    /* Tested before the first wait, so an event that came before the lock was taken is not missed,
       and tested again after each wakeup. The wait gives up the mutex meanwhile, which lets the
       callback in. */
    while (waiter.count == 0) {
        if (pthread_cond_timedwait(&waiter.arrived, &waiter.lock, &deadline) != 0) break;
    }
    pthread_mutex_unlock(&waiter.lock);
    /* The registration ends with the handle. */
    if (waiter.count == 0) return ZEL_ERR_EVENT_WAIT_TIMEOUT;
    printf("event %s on port %d: %s\n", zel_streventcode(waiter.event.Code), waiter.event.Source.Port,
           waiter.event.Text);
    return ZEL_SUCCESS;
}

/* The tour; the first failing step ends it. */
static int tour(ZEL_SWITCH_HANDLE_T handle) {
    char* name = NULL;
    int smlerror = 0;
    int ports = 0;
    ZEL_RESULT_T rc = show_switch(handle, &ports);
    if (rc != ZEL_SUCCESS) return fail("switch attributes", rc);
    rc = zel_smlGet(handle, "Oper.Switch.SymbolicName", &name, &smlerror);
    if (rc != ZEL_SUCCESS) return fail("read", rc);
    printf("switch name: %s\n", name);
    zel_libFreeMemory(name);
    /* A switch that reports no ports skips the table instead of failing the tour. */
    if (ports > 0 && (rc = print_port_table(handle, ports)) != ZEL_SUCCESS) return fail("port table", rc);
    if ((rc = print_devices(handle)) != ZEL_SUCCESS) return fail("name server", rc);
    if ((rc = activate_zoneset(handle)) != ZEL_SUCCESS) return fail("zoning", rc);
    if ((rc = wait_for_event(handle)) != ZEL_SUCCESS) return fail("event", rc);
    return 0;
}

int main(int argc, char** argv) {
    const char* address = argc > 1 ? argv[1] : "127.0.0.1";
    /* User and password are taken only as a pair: with an address and a user alone argc is 3, and
       both defaults apply. */
    const char* user = argc > 3 ? argv[2] : "admin";
    const char* password = argc > 3 ? argv[3] : "Sim-pass1";
    ZEL_SWITCH_HANDLE_T handle = NULL;
    ZEL_STRING_T version;
    int status;
    ZEL_RESULT_T rc;

    zel_libGetVersion(&version);
    printf("library %s, connecting to %s\n", version, address);
    rc = zel_IPConnect(address, user, password, &handle);
    if (rc != ZEL_SUCCESS) return fail("connect", rc);
    /* Kept rather than returned at once, so that the handle is released after a failed tour too. */
    status = tour(handle);
    rc = zel_Disconnect(handle);
    /* A failed disconnect makes the exit status 1 even after a tour that succeeded. */
    if (rc != ZEL_SUCCESS) return fail("disconnect", rc);
    printf("disconnected\n");
    return status;
}
