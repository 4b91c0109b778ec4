/*
 * Starts and stops particle effects, and reports a missing reference to the log instead of
 * failing. The flamethrower version runs the base step first and then switches its light's whole
 * object; the tesla version stretches its particles to a given length.
 */
#include "game/towers/EffectControllers.h"

#include <string>

#include "platform/Log.h"

namespace rollway {

namespace {
void ReportMissing(const Component& c, const char* field) {
    LogError(std::string(c.TypeName()) + " on '" + c.Name() + "' has no " + field);
}
}  // namespace

void EffectController::Play() {
    if (ParticleSystem* ps = _ps.Get()) ps->Play();
    else ReportMissing(*this, "_ps");
}

void EffectController::Stop() {
    if (ParticleSystem* ps = _ps.Get()) ps->Stop();
    else ReportMissing(*this, "_ps");
}

void FlamethrowerEffectController::Play() {
    EffectController::Play();
    if (!_useLight) return;
    if (Light* light = _flameLight.Get()) light->Object().SetActive(true);
    else ReportMissing(*this, "_flameLight");
}

void FlamethrowerEffectController::Stop() {
    EffectController::Stop();
    if (!_useLight) return;
    if (Light* light = _flameLight.Get()) light->Object().SetActive(false);
    else ReportMissing(*this, "_flameLight");
}

void TeslaEffectController::SetLightningLength(float length) {
    if (!_psr) _psr = _lightningPS;
    if (ParticleSystem* psr = _psr.Get()) psr->SetLengthScale(length);
    else ReportMissing(*this, "_lightningPS");
    // A flag, not an empty list, marks the search as done, so a bolt without other trailing
    // particles is not searched again on each call. Particles added under it later are not picked
    // up.
    if (!_partsTaken) {
        _partsTaken = true;
        for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(true))
            if (ps->_trailing && ps != _psr.Get()) _trailingParts.push_back(ps);
    }
    for (const Ref<ParticleSystem>& part : _trailingParts)
        if (ParticleSystem* ps = part.Get()) ps->SetLengthScale(length);
}

}  // namespace rollway
