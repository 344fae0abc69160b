/*
 * Produces the parameter writes that the checks send to an effect and judges what the effect then
 * reports. Two fixed lists hold the valid and the invalid writes, and RandomWrite draws from them
 * or makes up a fresh curve or gain. A caller passes a write to Apply and then the same write to
 * ReadBackFault, which returns an empty string when the value read back is acceptable. In both,
 * the kind of the write decides which of its value fields is used.
 */
#include "host/validate/parameter_values.h"

#include <cmath>
#include <limits>

namespace velmora::host::validate {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
// ReadBackFault accepts values up to and including these two limits. The lists below put values on
// them and just past them, but the ones past them are literals such as 12.5 and 18.0001, which do
// not follow a changed limit.
constexpr double kGainLimitDb = 12.0;
constexpr double kBandLimitDb = 18.0;
constexpr int32_t kFloorMinDb = -200;
constexpr int32_t kFloorMaxDb = -20;
constexpr int32_t kBuiltInPresets = 4;

ParameterWrite Int(int32_t index, int32_t value, bool valid)
{
    ParameterWrite write;
    write.index = index;
    write.kind = ValueKind::kInt;
    write.intValue = value;
    write.valid = valid;
    return write;
}

ParameterWrite Double(int32_t index, double value, bool valid)
{
    ParameterWrite write;
    write.index = index;
    write.kind = ValueKind::kDouble;
    write.doubleValue = value;
    write.valid = valid;
    return write;
}

ParameterWrite Curve(const CurveDb& curve, bool valid)
{
    ParameterWrite write;
    write.index = parameter::kCurve;
    write.kind = ValueKind::kCurve;
    write.curveDb = curve;
    write.valid = valid;
    return write;
}

// Leaves valid at false, which makes no difference, as ReadBackFault reads nothing back for this
// kind.
ParameterWrite Pins(int32_t bits, int32_t block)
{
    ParameterWrite write;
    write.index = parameter::kPinType;
    write.kind = ValueKind::kPinFormat;
    write.pinFormatBits = bits;
    write.pinBlock = block;
    return write;
}

CurveDb Filled(double value)
{
    CurveDb curve;
    curve.fill(value);
    return curve;
}

bool IsPowerOfTwoIn(int32_t value, int32_t low, int32_t high)
{
    // A power of two shares no bit with the number below it: 256 & 255 is 0, while 5000 & 4999 is
    // 4992. Testing a positive low first matters, since 0 would pass the bit test and kIntMin - 1
    // would overflow.
    return value >= low && value <= high && (value & (value - 1)) == 0;
}

std::string RangeFault(int32_t index, int32_t got)
{
    switch (index) {
    case parameter::kBypass:
    case parameter::kLinkBands:
    case parameter::kAlgorithm:
        return got == 0 || got == 1 ? "" : "reads back " + std::to_string(got) + ", not 0 or 1";
    case parameter::kCurrentChannel:
        return got >= 1 && got <= kChannels ? "" : "reads back channel " + std::to_string(got);
    case parameter::kFirResolution:
        return IsPowerOfTwoIn(got, 256, 16384) ? "" : "reads back resolution " + std::to_string(got);
    case parameter::kFftFloor:
        return got >= kFloorMinDb && got <= kFloorMaxDb ? "" : "reads back floor " + std::to_string(got);
    // Indexes not named above, such as kMute and kPreset, pass with whatever they read back; only
    // the exact comparison in ReadBackFault can fault them.
    default:
        return "";
    }
}

}  // namespace

std::vector<ParameterWrite> ValidWrites()
{
    std::vector<ParameterWrite> writes;
    // 1 goes before 0, so a caller that applies the list in order has the bands unlinked again
    // before the curves further down, which an exact read-back needs.
    for (int32_t index :
         {parameter::kBypass, parameter::kMute, parameter::kLinkBands, parameter::kAlgorithm, parameter::kViewBars})
        for (int32_t value : {1, 0})
            writes.push_back(Int(index, value, true));
    for (double gainDb : {-12.0, -6.5, 0.0, 3.25, 12.0})
        writes.push_back(Double(parameter::kMasterGain, gainDb, true));
    for (int32_t channel : {6, 1, 3})
        writes.push_back(Int(parameter::kCurrentChannel, channel, true));
    for (int32_t preset = 0; preset < kBuiltInPresets; ++preset)
        writes.push_back(Int(parameter::kPreset, preset, true));
    writes.push_back(Curve(Filled(kBandLimitDb), true));
    writes.push_back(Curve(Filled(-kBandLimitDb), true));
    writes.push_back(Curve(Filled(0.0), true));
    for (int32_t length : {256, 16384, 1024, 4096})
        writes.push_back(Int(parameter::kFirResolution, length, true));
    for (int32_t floorDb : {kFloorMinDb, -80, kFloorMaxDb})
        writes.push_back(Int(parameter::kFftFloor, floorDb, true));
    return writes;
}

std::vector<ParameterWrite> InvalidWrites()
{
    std::vector<ParameterWrite> writes;
    // Marking a write false only drops the demand to read the same value back. That is why one set
    // of values can serve seven indexes, although 2 is in range as a channel.
    for (int32_t index : {parameter::kBypass, parameter::kLinkBands, parameter::kAlgorithm, parameter::kCurrentChannel,
                          parameter::kPreset, parameter::kFirResolution, parameter::kFftFloor})
        for (int32_t value : {-1, 2, 7, 100, 5000, 20000, kIntMin, kIntMax})
            writes.push_back(Int(index, value, false));
    for (double gainDb : {-12.000001, 12.5, 1e300, -1e300, kInfinity, -kInfinity, kNaN})
        writes.push_back(Double(parameter::kMasterGain, gainDb, false));
    for (double gainDb : {kNaN, kInfinity, -kInfinity, 1e9, -1e9, 18.0001})
        writes.push_back(Curve(Filled(gainDb), false));
    // One curve with good and bad bands together: the 3.0 bands and the two non-finite ones must
    // all read back finite and within 18 dB.
    CurveDb mixed = Filled(3.0);
    mixed[0] = kNaN;
    mixed[29] = -kInfinity;
    writes.push_back(Curve(mixed, false));
    ParameterWrite flatten;
    flatten.index = parameter::kFlatten;
    flatten.kind = ValueKind::kNone;
    writes.push_back(flatten);
    // Nothing is read back for these, because ReadBackFault stops at an index below 0 or above
    // kFftFloor.
    for (int32_t unknown : {-1, 13, kIntMax})
        writes.push_back(Int(unknown, 1, false));
    for (int32_t bits : {0, 0x02, 0x40, 0x01 | 0x08, 0xFF})
        for (int32_t block : {1, 17, 4096})
            writes.push_back(Pins(bits, block));
    return writes;
}

ParameterWrite RandomWrite(std::mt19937& random)
{
    // Both lists are built on the first call and kept, so later calls only pick from them. The
    // choice depends on the generator alone: the same seed gives the same sequence of writes.
    static const std::vector<ParameterWrite> valid = ValidWrites();
    static const std::vector<ParameterWrite> invalid = InvalidWrites();
    switch (random() % 4) {
    case 0:
        return valid[random() % valid.size()];
    case 1:
        return invalid[random() % invalid.size()];
    case 2: {
        std::uniform_real_distribution<double> gain(-kBandLimitDb, kBandLimitDb);
        CurveDb curve;
        for (double& band : curve)
            band = gain(random);
        return Curve(curve, true);
    }
    default: {
        std::uniform_real_distribution<double> gain(-kGainLimitDb, kGainLimitDb);
        return Double(parameter::kMasterGain, gain(random), true);
    }
    }
}

void Apply(ValidationEffect& effect, const ParameterWrite& write)
{
    switch (write.kind) {
    case ValueKind::kInt:
        effect.SetInt(write.index, write.intValue);
        break;
    case ValueKind::kDouble:
        effect.SetDouble(write.index, write.doubleValue);
        break;
    case ValueKind::kCurve:
        effect.SetCurve(write.curveDb);
        break;
    case ValueKind::kPinFormat: {
        // The effect gets a pointer to this local, which is valid only until the case ends.
        PinFormat format{};
        format.SetFormat(write.pinFormatBits);
        format.SetBlockLength(write.pinBlock);
        effect.Slots().SetParameter(parameter::kPinType, &format);
        break;
    }
    case ValueKind::kNone:
        effect.Slots().SetParameter(write.index, nullptr);
        break;
    }
}

std::string ReadBackFault(const ValidationEffect& effect, const ParameterWrite& write, bool exact)
{
    if (write.kind == ValueKind::kCurve) {
        CurveDb got{};
        if (effect.GetCurve(&got) != 1)
            return "GetParameter(7) does not answer";
        for (size_t band = 0; band < got.size(); ++band) {
            // A NaN compares false with any limit, so the size test alone would let it through;
            // isfinite has to catch it.
            if (!std::isfinite(got[band]) || std::fabs(got[band]) > kBandLimitDb)
                return "band " + std::to_string(band + 1) + " reads back " + std::to_string(got[band]);
            if (exact && write.valid && got[band] != write.curveDb[band])
                return "band " + std::to_string(band + 1) + " reads back " + std::to_string(got[band]) + " after " +
                       std::to_string(write.curveDb[band]);
        }
        return "";
    }
    if (write.kind == ValueKind::kDouble) {
        // Starting from NaN turns a read that stores nothing into a fault, where 0.0 would pass as
        // a gain in range.
        double got = kNaN;
        effect.GetDouble(write.index, &got);
        if (!std::isfinite(got) || std::fabs(got) > kGainLimitDb)
            return "master gain reads back " + std::to_string(got);
        if (exact && write.valid && got != write.doubleValue)
            return "master gain reads back " + std::to_string(got) + " after " + std::to_string(write.doubleValue);
        return "";
    }
    if (write.kind != ValueKind::kInt || write.index < 0 || write.index > parameter::kFftFloor)
        return "";
    // kIntMin lies outside each range in RangeFault, so for those indexes a read that stores
    // nothing shows up as a value out of range.
    int32_t got = kIntMin;
    effect.GetInt(write.index, &got);
    if (exact && write.valid && got != write.intValue)
        return "reads back " + std::to_string(got) + " after " + std::to_string(write.intValue);
    return RangeFault(write.index, got);
}

std::string Describe(const ParameterWrite& write)
{
    switch (write.kind) {
    case ValueKind::kInt:
        return "index " + std::to_string(write.index) + " = " + std::to_string(write.intValue);
    case ValueKind::kDouble:
        return "index " + std::to_string(write.index) + " = " + std::to_string(write.doubleValue);
    case ValueKind::kCurve:
        return "index 7 = a curve starting " + std::to_string(write.curveDb[0]);
    case ValueKind::kPinFormat:
        return "index 10 = format " + std::to_string(write.pinFormatBits) + ", block " + std::to_string(write.pinBlock);
    case ValueKind::kNone:
        return "index " + std::to_string(write.index);
    }
    return "";
}

}  // namespace velmora::host::validate
