/* Diagnostic frame tests of ports, blades and the whole switch, and the synchronous loop-back test.
 *
 * The asynchronous tests are started, polled and stopped; the switch runs them on its own and the library
 * keeps no record of them, so status, results and stop concern whatever test the switch last ran on that
 * port, blade or switch. Port tests need firmware 0x01030000 or later, blade and switch tests 0x06000000 or
 * later and the two-CPU director platform (ZEL_ERR_COMMAND_NOT_SUPPORTED otherwise). Every call but
 * zel_getTestCapabilities is refused in deferred activation (ZEL_ERR_DEFERRED_MODE_ACTIVE).
 */
#ifndef ZEL_DIAGNOSTICS_H
#define ZEL_DIAGNOSTICS_H

#include "zel/base.h"
#include "zel/result.h"
#include "zel/states.h"

ZEL_EXTERN_C_BEGIN

typedef enum zel_porttest_types_e ZEL_ENUM_BASE {
    ZEL_PORTTEST_UNKNOWN = 0,
    ZEL_PORTTEST_INTERNAL = 1,
    ZEL_PORTTEST_EXTERNAL = 2,
    ZEL_PORTTEST_ONLINE = 3
} ZEL_PORTTEST_TYPE_T;

typedef enum zel_bladetest_type_e ZEL_ENUM_BASE {
    ZEL_BTT_UNKNOWN = 0,
    ZEL_BTT_ONLINE = 1,
    ZEL_BTT_OFFLINE_INTERNAL = 2,
    ZEL_BTT_OFFLINE_EXTERNAL = 3,
    ZEL_BTT_CONNECTIVITY_INTERNAL = 4,
    ZEL_BTT_CONNECTIVITY_EXTERNAL = 5,
    ZEL_BTT_OTHER = 255
} ZEL_BLADETEST_TYPE_T;

typedef enum zel_switchtest_type_e ZEL_ENUM_BASE {
    ZEL_STT_UNKNOWN = 0,
    ZEL_STT_ONLINE = 1,
    ZEL_STT_OFFLINE_INTERNAL = 2,
    ZEL_STT_OFFLINE_EXTERNAL = 3,
    ZEL_STT_CONNECTIVITY_INTERNAL = 4,
    ZEL_STT_CONNECTIVITY_EXTERNAL = 5,
    ZEL_STT_OTHER = 255
} ZEL_SWITCHTEST_TYPE_T;

/** Only ZEL_LOOPBACK_INTERNAL selects the internal test; every other value the external one. */
typedef enum zel_loopback_test_e ZEL_ENUM_BASE {
    ZEL_LOOPBACK_UNKNOWN = 0,
    ZEL_LOOPBACK_INTERNAL = 1,
    ZEL_LOOPBACK_EXTERNAL = 2,
    ZEL_LOOPBACK_OTHER = 255
} ZEL_LOOPBACK_TEST_T;

#define ZEL_MAX_TEST_TYPES 16

/** What tests the switch offers; the first ...Count entries of each type list are valid. */
typedef struct zel_testcaps_s {
    ZEL_BOOLEAN_T LoopBackTest;
    ZEL_BOOLEAN_T PortTest;
    ZEL_BOOLEAN_T BladeTest;
    ZEL_BOOLEAN_T SwitchTest;
    ZEL_PORTTEST_TYPE_T SupportedPortTestTypes[ZEL_MAX_TEST_TYPES];
    int SupportedPortTestTypesCount;
    ZEL_BLADETEST_TYPE_T SupportedBladeTestTypes[ZEL_MAX_TEST_TYPES];
    int SupportedBladeTestTypesCount;
    ZEL_SWITCHTEST_TYPE_T SupportedSwitchTestTypes[ZEL_MAX_TEST_TYPES];
    int SupportedSwitchTestTypesCount;
} ZEL_TEST_CAPS_T;

/** The test frame: the switch's default size and pattern when UseDefault is not 0, otherwise Size bytes
 *  (40 to 292, else ZEL_ERR_INVALID_FRAME_SIZE) of the 32-bit Pattern. */
typedef struct zel_testframe_s {
    ZEL_BOOLEAN_T UseDefault;
    int Size;
    unsigned int Pattern;
} ZEL_TESTFRAME_T;

/** Fills the fields of *pCapabilities from the switch's platform and firmware; nothing is sent. */
ZEL_API ZEL_RESULT_T zel_getTestCapabilities(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_TEST_CAPS_T* pCapabilities);

/** Starts a port test of loopCount frames (0: until stopped). Internal and external tests need the port
 *  in the Diagnostics state and firmware 0x01040000 or later, the online test an Online port
 *  (ZEL_ERR_INVALID_PORT_STATE otherwise). resetLog has no effect. */
ZEL_API ZEL_RESULT_T zel_AsyncPortTestStart(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                            ZEL_PORTTEST_TYPE_T testType, unsigned int loopCount,
                                            ZEL_TESTFRAME_T testFrame, ZEL_BOOLEAN_T stopOnError,
                                            ZEL_BOOLEAN_T resetLog);
/** Cancels the port's test (a negative portNo gives ZEL_ERR_INVALID_VALUE); the switch answers
 *  ZEL_ERR_NO_TEST_TO_CANCEL when none runs. */
ZEL_API ZEL_RESULT_T zel_AsyncPortTestStop(ZEL_SWITCH_HANDLE_T hSwitch, int portNo);
/** The loops run and the errors found; on switches without enhanced diagnostics these counters are the
 *  switch's, whatever the port. */
ZEL_API ZEL_RESULT_T zel_AsyncPortTestResults(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                              unsigned int* pLoopCount, unsigned int* pErrCount);
/** The status of the port's last test (the switch's, as the counters, without enhanced diagnostics);
 *  ZEL_PTS_UNKNOWN when the read fails. */
ZEL_API ZEL_RESULT_T zel_AsyncPortTestStatus(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                             ZEL_PORTTEST_STATUS_T* pStatus);

/** Blade tests: the online test needs the blade Online, the others in Diagnostics
 *  (ZEL_ERR_INVALID_BLADE_STATE otherwise). */
ZEL_API ZEL_RESULT_T zel_AsyncBladeTestStart(ZEL_SWITCH_HANDLE_T hSwitch, int slotNo,
                                             ZEL_BLADETEST_TYPE_T testType, unsigned int loopCount,
                                             ZEL_TESTFRAME_T testFrame, ZEL_BOOLEAN_T stopOnError);
/** Cancels the blade's test. */
ZEL_API ZEL_RESULT_T zel_AsyncBladeTestStop(ZEL_SWITCH_HANDLE_T hSwitch, int slotNo);
/** The status of the blade's last test; ZEL_TS_UNKNOWN when the read fails. A negative slotNo gives
 *  ZEL_ERR_INVALID_VALUE. */
ZEL_API ZEL_RESULT_T zel_AsyncBladeTestStatus(ZEL_SWITCH_HANDLE_T hSwitch, int slotNo,
                                              ZEL_TEST_STATUS_T* pStatus);
/** The loops run and the errors found by the blade's last test; a failed read leaves the outputs after
 *  it as they were. A negative slotNo gives ZEL_ERR_INVALID_VALUE. */
ZEL_API ZEL_RESULT_T zel_AsyncBladeTestResults(ZEL_SWITCH_HANDLE_T hSwitch, int slotNo,
                                               unsigned int* pLoopCount, unsigned int* pErrCount);

/** Switch tests: as the blade tests, with ZEL_ERR_INVALID_SWITCH_STATE. */
ZEL_API ZEL_RESULT_T zel_AsyncSwitchTestStart(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_SWITCHTEST_TYPE_T testType,
                                              unsigned int loopCount, ZEL_TESTFRAME_T testFrame,
                                              ZEL_BOOLEAN_T stopOnError);
/** Cancels the switch's test. */
ZEL_API ZEL_RESULT_T zel_AsyncSwitchTestStop(ZEL_SWITCH_HANDLE_T hSwitch);
/** The status of the switch's last test; ZEL_TS_UNKNOWN when the read fails. */
ZEL_API ZEL_RESULT_T zel_AsyncSwitchTestStatus(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_TEST_STATUS_T* pStatus);
/** The loops run and the errors found by the switch's last test. */
ZEL_API ZEL_RESULT_T zel_AsyncSwitchTestResults(ZEL_SWITCH_HANDLE_T hSwitch, unsigned int* pLoopCount,
                                                unsigned int* pErrCount);

/** The port test of type online, through the port test calls. zel_OnlineTestStop stops the test of
 *  port 0, whatever port was started. */
ZEL_API ZEL_RESULT_T zel_OnlineTestStart(ZEL_SWITCH_HANDLE_T hSwitch, int portNo, unsigned int loopCount,
                                         ZEL_TESTFRAME_T testFrame, ZEL_BOOLEAN_T stopOnError,
                                         ZEL_BOOLEAN_T resetLog);
/** Stops the online test of port 0 (see zel_OnlineTestStart()). */
ZEL_API ZEL_RESULT_T zel_OnlineTestStop(ZEL_SWITCH_HANDLE_T hSwitch);
/** The loop and error counts of the online test of the port, as the port test calls read them. */
ZEL_API ZEL_RESULT_T zel_OnlineTestResults(ZEL_SWITCH_HANDLE_T hSwitch, int portNo, unsigned int* pLoopCount,
                                           unsigned int* pErrCount);
/** The status of the online test of the port, as the port test calls read it. */
ZEL_API ZEL_RESULT_T zel_OnlineTestStatus(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                          ZEL_PORTTEST_STATUS_T* pStatus);

/** Runs one loop-back test on a port in the Diagnostics state and waits up to 90 seconds for the switch to
 *  report it done (ZEL_ERR_NO_DATA when it does not). *pPassed is 1 when the test passed. The connection
 *  waits for one switch event at a time: while another operation on it does, the call returns
 *  ZEL_ERR_SYNCH_FAILURE without starting the test. */
ZEL_API ZEL_RESULT_T zel_LoopBackTestRun(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_LOOPBACK_TEST_T testType,
                                         int portNo, ZEL_BOOLEAN_T* pPassed);

ZEL_EXTERN_C_END

#endif
