#pragma once

class FritzModel;

// The fictional household the screenshot mode shows: a router, its line, calls, messages,
// devices, WLANs and smart-home devices. Touches neither the settings nor the keychain.
namespace SampleData {

void fill(FritzModel& model);
// The live call of the pictures: ringing, then missed.
void ringSampleCall(FritzModel& model);
void missSampleCall(FritzModel& model);

} // namespace SampleData
