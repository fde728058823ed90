#include "sim/transceiver.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace zel::sim {

namespace {

using Page = std::array<uint8_t, 128>;

constexpr char kVendor[] = "SIMOPTIX";
constexpr uint32_t kVendorOui = 0x0a0b0c;
constexpr char kPartNumber[] = "SX8-SFP-850";
constexpr char kRevision[] = "A1";
constexpr uint16_t kWavelengthNm = 850;
constexpr size_t kChunk = 32;

// One sensor as the switch reports it: its key stem, its reading and its thresholds, in the units of the
// switch's texts (degrees Celsius, volts, milliamperes, microwatts), and the factor that turns them into
// the units of page A2 (1/256 degree, 100 microvolts, 2 microamperes, 0.1 microwatt).
struct Sensor {
    const char* stem;
    double reading;
    double highAlarm;
    double lowAlarm;
    double highWarn;
    double lowWarn;
    double pageUnits;
};

std::array<Sensor, 5> sensorsOf(int port) {
    const double step = port % 8;
    return {{
        {"Temp", 31.5 + step / 2, 85.0, -10.0, 80.0, -5.0, 256.0},
        {"Vcc", 3.29 + step / 100, 3.63, 2.97, 3.46, 3.13, 10000.0},
        {"TxBias", 6.4 + step / 10, 12.0, 2.0, 11.5, 2.5, 500.0},
        {"TxPower", 562.3 + step * 4, 1000.0, 125.9, 794.3, 158.5, 10.0},
        {"RxPower", 446.7 + step * 6, 1258.9, 31.6, 1000.0, 39.8, 10.0},
    }};
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

void put(Page& page, size_t offset, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i)
        page[offset + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : ' ';
}

void put16(Page& page, size_t offset, double value) {
    const auto word = static_cast<uint16_t>(std::lround(value));
    page[offset] = static_cast<uint8_t>(word >> 8);
    page[offset + 1] = static_cast<uint8_t>(word);
}

// The byte sum of [first, last) kept in `at`, as the SFP's check codes are.
void checkCode(Page& page, size_t first, size_t last, size_t at) {
    uint8_t sum = 0;
    for (size_t i = first; i < last; ++i) sum = static_cast<uint8_t>(sum + page[i]);
    page[at] = sum;
}

std::string serialOf(const Switch& sw, int port) {
    char text[24];
    std::snprintf(text, sizeof text, "SX%02X%02X%04d", sw.domain(), static_cast<unsigned>(port), 2600 + port);
    return text;
}

// Page A0: identity and capabilities.
Page pageA0(const Switch& sw, int port) {
    Page page{};
    page[0] = 0x03;   // SFP
    page[1] = 0x04;   // serial ID module
    page[2] = 0x07;   // LC connector
    page[7] = 0x40;   // FC link length: short
    page[8] = 0x00;   // FC technology
    page[9] = 0x0c;   // FC media: multimode 50 and 62.5 micrometres
    page[10] = 0x54;  // FC speeds: 800, 400 and 200 MB/s
    page[11] = 0x01;  // 8B/10B
    page[12] = 85;    // 8.5 GBd
    page[16] = 5;     // 50 m on OM2, in 10 m
    page[17] = 2;     // 20 m on OM1
    page[19] = 15;    // 150 m on OM3
    put(page, 20, kVendor, 16);
    page[37] = static_cast<uint8_t>(kVendorOui >> 16);
    page[38] = static_cast<uint8_t>(kVendorOui >> 8);
    page[39] = static_cast<uint8_t>(kVendorOui);
    put(page, 40, kPartNumber, 16);
    put(page, 56, kRevision, 4);
    put16(page, 60, kWavelengthNm);
    checkCode(page, 0, 63, 63);
    page[65] = 0x1a;  // loss of signal, transmitter fault and disable
    put(page, 68, serialOf(sw, port), 16);
    put(page, 84, "261201", 8);  // date code YYMMDD
    page[92] = 0x68;             // diagnostics: implemented, internally calibrated, average power
    page[93] = 0xf0;             // alarm and warning flags, soft controls
    page[94] = 0x03;             // diagnostics revision
    checkCode(page, 64, 95, 95);
    return page;
}

// Page A2: the thresholds (bytes 0 to 39) and the readings (96 to 105) of the five sensors.
Page pageA2(const std::array<Sensor, 5>& sensors) {
    Page page{};
    for (size_t i = 0; i < sensors.size(); ++i) {
        const Sensor& s = sensors[i];
        // The temperature is signed; the others never go below zero.
        auto units = [&s](double value) { return std::fmod(value * s.pageUnits + 65536.0, 65536.0); };
        put16(page, 8 * i, units(s.highAlarm));
        put16(page, 8 * i + 2, units(s.lowAlarm));
        put16(page, 8 * i + 4, units(s.highWarn));
        put16(page, 8 * i + 6, units(s.lowWarn));
        put16(page, 96 + 2 * i, units(s.reading));
    }
    checkCode(page, 0, 95, 95);
    return page;
}

// The page's chunks as the switch answers them: 32 bytes in 64 lowercase hexadecimal digits each.
void setPage(Switch& sw, const std::string& stem, const char* prefix, const Page& page) {
    for (size_t first = 0; first < page.size(); first += kChunk) {
        std::string text;
        for (size_t i = first; i < first + kChunk; ++i) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02x", page[i]);
            text += digits;
        }
        sw.set(stem + prefix + "SFPData" + std::to_string(first) + "_" + std::to_string(first + kChunk - 1),
               text);
    }
}

std::string portStem(int port) {
    return "Oper.UserPort.0." + std::to_string(port) + ".";
}

}  // namespace

void seedTransceiver(Switch sw, int port) {
    const std::string stem = portStem(port);
    char vendorId[8];
    std::snprintf(vendorId, sizeof vendorId, "%06x", static_cast<unsigned>(kVendorOui));
    sw.set(stem + "SFPVendor", kVendor);
    sw.set(stem + "SFPVendorID", vendorId);
    sw.set(stem + "SFPPartNumber", kPartNumber);
    sw.set(stem + "SFPRev", kRevision);
    sw.set(stem + "MediaSpeeds", "2Gb/s,4Gb/s,8Gb/s");
    sw.set(stem + "EthMediaSpeeds", "None");

    const std::string ddm = stem + "DDM.";
    const std::array<Sensor, 5> sensors = sensorsOf(port);
    sw.set(ddm + "Supported", "True");
    sw.set(ddm + "Calibration", "Internal");
    sw.set(ddm + "PowerMeasurementType", "Average");
    for (const Sensor& s : sensors) {
        const std::string key = ddm + s.stem;
        sw.set(key + "Valid", "True");
        sw.set(key, number(s.reading));
        sw.set(key + "HighAlarm", number(s.highAlarm));
        sw.set(key + "LowAlarm", number(s.lowAlarm));
        sw.set(key + "HighWarn", number(s.highWarn));
        sw.set(key + "LowWarn", number(s.lowWarn));
        sw.set(key + "Flags", "Normal");
    }
    setPage(sw, stem, "", pageA0(sw, port));
    setPage(sw, stem, "A2_", pageA2(sensors));
}

void seedEmptyCage(Switch sw, int port) {
    sw.set(portStem(port) + "DDM.Supported", "False");
}

}  // namespace zel::sim
