/* A short client of the library: connect to a switch, read a value, receive one event, disconnect.
 *
 *     zel_demo ADDRESS [USER PASSWORD]
 */
#define _POSIX_C_SOURCE 200809L /* clock_gettime and the threads, under strict C99 */

#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "zel_api.h"

struct waiter {
    pthread_mutex_t lock;
    pthread_cond_t arrived;
    int count;
    ZEL_EVENT_T event;
};

static void on_event(ZEL_SWITCH_HANDLE_T handle, ZEL_EVENT_T* event, void* aux) {
    struct waiter* waiter = aux;
    (void)handle;
    pthread_mutex_lock(&waiter->lock);
    if (waiter->count++ == 0) waiter->event = *event;
    pthread_cond_signal(&waiter->arrived);
    pthread_mutex_unlock(&waiter->lock);
}

static int fail(const char* what, ZEL_RESULT_T rc) {
    fprintf(stderr, "%s: %d %s\n", what, (int)rc, zel_strerror(rc));
    return 1;
}

/* ---- Zoning: a zone set of one zone, built, written to the switch and activated. ---- */

static ZEL_RESULT_T demo_zoning(ZEL_SWITCH_HANDLE_T handle) {
    ZEL_FZS_ZONESET_T zoneset = zel_ZonesetCreate("demo_set");
    ZEL_FZS_ZONE_T zone = zel_ZoneCreate("demo_zone");
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T server = {{0}};
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T disk = {{0}};
    ZEL_FZS_ZONESET_NAME_T active = {0};
    ZEL_RESULT_T rc;

    if (zoneset == NULL || zone == NULL) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    zel_strToMemberIdentifier("2100001b32a0c0de", ZEL_ZMT_NODEPORTNAME, &server);
    zel_strToMemberIdentifier("010e", ZEL_ZMT_DOMAIN_PORT, &disk);
    zel_ZoneAddMember(zone, zel_MemberCreate(ZEL_ZMT_NODEPORTNAME, server));
    zel_ZoneAddMember(zone, zel_MemberCreate(ZEL_ZMT_DOMAIN_PORT, disk));
    zel_ZonesetAddZone(zoneset, zone);

    rc = zel_fzsAddZoneset(handle, zoneset);
    if (rc == ZEL_SUCCESS) rc = zel_fzsActivateZoneset(handle, "demo_set");
    if (rc == ZEL_SUCCESS) rc = zel_fzsGetActiveZonesetName(handle, &active);
    if (rc == ZEL_SUCCESS) printf("active zone set: %s\n", active);
    zel_ZonesetDestroy(&zoneset);
    return rc;
}

int main(int argc, char** argv) {
    const char* address = argc > 1 ? argv[1] : "127.0.0.1";
    const char* user = argc > 3 ? argv[2] : "admin";
    const char* password = argc > 3 ? argv[3] : "Sim-pass1";
    ZEL_SWITCH_HANDLE_T handle = NULL;
    ZEL_STRING_T version;
    char* name = NULL;
    int smlerror = 0;
    ZEL_RESULT_T rc;
    struct waiter waiter = {PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER, 0, {0}};
    ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_SUCCESS}};
    struct timespec deadline;

    zel_libGetVersion(&version);
    printf("library %s, connecting to %s\n", version, address);
    rc = zel_IPConnect(address, user, password, &handle);
    if (rc != ZEL_SUCCESS) return fail("connect", rc);

    rc = zel_smlGet(handle, "Oper.Switch.SymbolicName", &name, &smlerror);
    if (rc != ZEL_SUCCESS) return fail("read", rc);
    printf("switch name: %s\n", name);
    zel_libFreeMemory(name);

    rc = demo_zoning(handle);
    if (rc != ZEL_SUCCESS) return fail("zoning", rc);

    rc = zel_enRegisterForEventList(handle, on_event, &waiter, blocks, 1);
    if (rc != ZEL_SUCCESS || blocks[0].result != ZEL_SUCCESS) return fail("register", rc);
    printf("waiting for a port state change...\n");
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += 15;
    pthread_mutex_lock(&waiter.lock);
    while (waiter.count == 0) {
        if (pthread_cond_timedwait(&waiter.arrived, &waiter.lock, &deadline) != 0) break;
    }
    pthread_mutex_unlock(&waiter.lock);
    if (waiter.count == 0) {
        zel_Disconnect(handle);
        return fail("event", ZEL_ERR_EVENT_WAIT_TIMEOUT);
    }
    printf("event %s on port %d: %s\n", zel_streventcode(waiter.event.Code), waiter.event.Source.Port,
           waiter.event.Text);

    rc = zel_Disconnect(handle);
    if (rc != ZEL_SUCCESS) return fail("disconnect", rc);
    printf("disconnected\n");
    return 0;
}
