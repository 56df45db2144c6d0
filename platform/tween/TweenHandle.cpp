// Tween handles (hand-written): each call looks its tween up by index and generation and does
// nothing when the tween or its manager is gone.
#include "platform/tween/TweenHandle.hpp"

#include "platform/tween/TweenManager.hpp"

namespace platform {

// Play and Pause only flip a flag on the record, while restarting, completing, killing and
// building a sequence go through TweenManager, which also runs the callbacks. A tween inside a
// sequence ignores the controls here, since the sequence drives its clock. The sequence calls
// return the same handle so they can be chained, and the manager decides there whether the
// sequence may still grow.
bool TweenHandle::IsActive() const {
    auto m = manager_.lock();
    const detail::TweenRecord* t = m ? m->Find(id_) : nullptr;
    return t && !t->OwnerGone();
}

bool TweenHandle::IsPlaying() const {
    auto m = manager_.lock();
    const detail::TweenRecord* t = m ? m->Find(id_) : nullptr;
    if (!t || t->OwnerGone()) return false;
    // A child's own flags do not show whether it moves, so the outermost sequence answers: a child
    // of a paused sequence reports false even when its own flag is set.
    const detail::TweenRecord& root = m->Root(*t);
    return root.playing && !root.complete;
}

bool TweenHandle::IsComplete() const {
    auto m = manager_.lock();
    const detail::TweenRecord* t = m ? m->Find(id_) : nullptr;
    return t && t->complete;
}

void TweenHandle::Restart() const {
    auto m = manager_.lock();
    if (m && m->Find(id_)) m->Restart(id_.index);
}

void TweenHandle::Play() const {
    auto m = manager_.lock();
    detail::TweenRecord* t = m ? m->Find(id_) : nullptr;
    // A completed tween stays as it is: Step would skip it anyway until Restart clears `complete`.
    if (t && !t->nested && !t->complete) t->playing = true;
}

void TweenHandle::Pause() const {
    auto m = manager_.lock();
    detail::TweenRecord* t = m ? m->Find(id_) : nullptr;
    if (t && !t->nested) t->playing = false;
}

void TweenHandle::Kill(bool complete) const {
    auto m = manager_.lock();
    detail::TweenRecord* t = m ? m->Find(id_) : nullptr;
    if (!t || t->nested) return;
    // With the owner gone no callback runs, so neither onComplete nor onKill fires, even when
    // `complete` is true.
    if (t->OwnerGone()) return m->KillSilently(id_.index);
    if (complete) m->Complete(id_.index);
    // Completing may already have auto-killed it.
    if (m->Find(id_)) m->Kill(id_.index, true);
}

void TweenHandle::Complete() const {
    auto m = manager_.lock();
    if (m && m->Find(id_)) m->Complete(id_.index);
}

SequenceHandle& SequenceHandle::Append(const TweenHandle& child) {
    if (auto m = manager_.lock()) m->AddChild(id_, TweenManager::Placement::Append, 0.0, child);
    return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& child) {
    if (auto m = manager_.lock()) m->AddChild(id_, TweenManager::Placement::Join, 0.0, child);
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float time, const TweenHandle& child) {
    // Negative and NaN times both fail the comparison and become 0.
    const double at = time > 0.0f ? time : 0.0;
    if (auto m = manager_.lock()) m->AddChild(id_, TweenManager::Placement::Insert, at, child);
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    // Zero, negative and NaN lengths are dropped, so the append point never moves back.
    if (auto m = manager_.lock(); m && seconds > 0.0f) m->AddInterval(id_, seconds);
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    if (auto m = manager_.lock())
        m->AddCallback(id_, TweenManager::Placement::Append, 0.0, std::move(callback));
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float time, std::function<void()> callback) {
    const double at = time > 0.0f ? time : 0.0;
    if (auto m = manager_.lock())
        m->AddCallback(id_, TweenManager::Placement::Insert, at, std::move(callback));
    return *this;
}

}  // namespace platform
