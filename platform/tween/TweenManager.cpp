// Tween engine (hand-written): the pool, creation of tweens and sequences, and the controls behind
// the handles. Playback over time lives in TweenPlayback.cpp.
#include "platform/tween/TweenManager.hpp"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/core/Hasher.hpp"

namespace platform {

namespace {

// Owns the tween records: Create fills a slot and lists it in order_, and Flush hands it back
// under a new generation. Step walks order_ and lets playback move each top-level tween, while a
// sequence's children leave that list and are reached through its items. Kill only marks a record
// and queues it, so a callback can kill the very tween that is running; the slot is emptied later,
// by Step's closing Flush or by KillAll outside a step. Restart, Complete and Kill raise the
// epoch, which tells a step in progress that its tween changed under it.
double NonNegative(float v) {
    return v > 0.0f && std::isfinite(v) ? static_cast<double>(v) : 0.0;
}

// A track type without a `get` member passes. For the others, an empty std::function would throw
// once playback called it, so Create refuses it up front.
bool HasAccessors(const detail::Track& track) {
    return std::visit(
        [](const auto& k) {
            if constexpr (requires { k.get; }) {
                return static_cast<bool>(k.get) && static_cast<bool>(k.set);
            } else {
                return true;
            }
        },
        track);
}

}  // namespace

TweenManager::TweenManager() : self_(this, [](TweenManager*) {}) {}

TweenManager::~TweenManager() {
    // Handles go dead before the records and their callbacks are destroyed.
    self_.reset();
}

// Reuses the slot freed last, else takes the next unused index, adding a chunk when the existing
// ones are full: index 256 opens the second chunk.
std::uint32_t TweenManager::AllocateSlot() {
    if (!free_.empty()) {
        const std::uint32_t i = free_.back();
        free_.pop_back();
        return i;
    }
    if (slotCount_ == chunks_.size() * kChunkSize) {
        chunks_.push_back(std::make_unique<detail::TweenRecord[]>(kChunkSize));
    }
    return slotCount_++;
}

TweenHandle TweenManager::Create(detail::Track track, TweenSettings s) {
    if (!HasAccessors(track)) {
        spdlog::error("tween: a tween needs both a getter and a setter; none was created");
        return {};
    }
    const std::uint32_t i = AllocateSlot();
    detail::TweenRecord& t = At(i);
    t.phase = detail::Phase::Live;
    t.playing = !s.paused;
    t.owner = s.owner;
    t.autoKill = s.autoKill;
    t.isSequence = std::holds_alternative<detail::SequenceTrack>(track);
    t.loopType = s.loopType;
    t.ease = EaseFunctionOf(s.ease);
    // Any negative count becomes -1, for ever, and 0 becomes 1, so a finite tween plays at least
    // once.
    t.loops = s.loops < 0 ? -1 : std::max(1, s.loops);
    t.delay = NonNegative(s.delay);
    t.duration = t.isSequence ? 0.0 : NonNegative(s.duration);
    t.onComplete = std::move(s.onComplete);
    t.onStep = std::move(s.onStep);
    t.onKill = std::move(s.onKill);
    t.relative = s.relative;
    t.track = std::move(track);
    order_.push_back(i);
    ++liveCount_;
    return TweenHandle(self_, {i, t.generation});
}

TweenHandle TweenManager::Rotate(Getter<glm::quat> get, Setter<glm::quat> set, glm::quat end,
                                 TweenSettings s) {
    return Create(detail::RotationTrack{.get = std::move(get), .set = std::move(set), .targetQuat = end},
                  std::move(s));
}

TweenHandle TweenManager::RotateEuler(Getter<glm::quat> get, Setter<glm::quat> set, glm::vec3 endDegrees,
                                      TweenSettings s, RotateMode mode) {
    // The angles stay in degrees until the tween starts, because Beyond360 needs them: as a
    // quaternion, 720 degrees would be no turn at all.
    return Create(detail::RotationTrack{.get = std::move(get),
                                        .set = std::move(set),
                                        .mode = mode,
                                        .byEuler = true,
                                        .targetEuler = endDegrees},
                  std::move(s));
}

TweenHandle TweenManager::Punch(Getter<glm::vec3> get, Setter<glm::vec3> set, PunchSettings punch,
                                TweenSettings s) {
    punch.vibrato = std::max(1, punch.vibrato);
    punch.elasticity = std::clamp(punch.elasticity, 0.0f, 1.0f);
    return Create(detail::PunchTrack{.get = std::move(get), .set = std::move(set), .punch = punch},
                  std::move(s));
}

SequenceHandle TweenManager::Sequence(TweenSettings s) {
    TweenHandle h = Create(detail::SequenceTrack{}, std::move(s));
    return SequenceHandle(h.manager_, h.id_);
}

void TweenManager::Flush() {
    // order_ is pruned while the phases still tell which records died. Once emptied, a slot can be
    // reused, and a stale entry would then list the new tween twice.
    std::erase_if(order_, [this](std::uint32_t i) {
        const detail::TweenRecord& t = At(i);
        return t.phase != detail::Phase::Live || t.nested;
    });
    // The list is taken out (callbacks may kill more) and its room handed back after, so killing tweens
    // frame after frame allocates nothing.
    std::vector<std::uint32_t> dying = std::move(spareDying_);
    dying.clear();
    dying.swap(dying_);
    for (const std::uint32_t i : dying) {
        detail::TweenRecord& slot = At(i);
        // Moved out first: destroying callbacks may run code that creates or kills tweens.
        detail::TweenRecord old = std::move(slot);
        // The new generation makes old handles to this slot fail in Find. The counter skips 0 when
        // it wraps, so 4294967295 is followed by 1.
        std::uint32_t generation = old.generation + 1;
        if (generation == 0) generation = 1;
        slot = detail::TweenRecord{};
        slot.generation = generation;
        // Offered again only after the reset, because `old` is destroyed right after this and its
        // callbacks' destructors may call Create.
        free_.push_back(i);
    }
    dying.clear();
    spareDying_ = std::move(dying);
}

void TweenManager::Step(float dt) {
    if (stepping_) {
        spdlog::warn("tween: Step called from inside a tween callback; ignored");
        return;
    }
    // A negative, NaN or infinite frame time counts as 0. The pass still runs, so tweens whose
    // owner is gone are removed.
    const double d = dt > 0.0f && std::isfinite(dt) ? static_cast<double>(dt) : 0.0;
    stepping_ = true;
    // Tweens created by callbacks during this step are past `n` and first advance on the next one.
    const std::size_t n = order_.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t i = order_[k];
        detail::TweenRecord& t = At(i);
        // A tween killed or put into a sequence since the last Flush is still listed; a nested one
        // must move only with its sequence.
        if (t.phase != detail::Phase::Live || t.nested) continue;
        if (t.OwnerGone()) {
            KillSilently(i);
            continue;
        }
        if (t.playing && !t.complete) Advance(i, d);
    }
    stepping_ = false;
    Flush();
}

void TweenManager::KillAll() {
    const std::vector<std::uint32_t> all = order_;
    for (const std::uint32_t i : all) KillSilently(i);
    // Inside a step the records must stay until Step's own Flush, as the step may still be reading
    // them.
    if (!stepping_) Flush();
}

void TweenManager::HashState(Hasher& h) const {
    std::uint64_t top = 0;
    for (const std::uint32_t i : order_) top += At(i).phase == detail::Phase::Live && !At(i).nested;
    h.Add(top);
    for (const std::uint32_t i : order_)
        if (At(i).phase == detail::Phase::Live && !At(i).nested) HashTween(i, h);
}

void TweenManager::HashTween(std::uint32_t index, Hasher& h) const {
    const detail::TweenRecord& t = At(index);
    h.Add(static_cast<std::uint64_t>(t.track.index()));
    for (const bool flag : {t.playing, t.complete, t.started, t.relative, t.autoKill}) h.Add(flag);
    h.Add(t.loopType);
    h.Add(t.loops);
    h.Add(t.delay);
    h.Add(t.duration);
    h.Add(t.elapsed);
    const auto* q = std::get_if<detail::SequenceTrack>(&t.track);
    if (!q) return;
    h.Add(q->loop);
    h.Add(q->local);
    h.Add(static_cast<std::uint64_t>(q->items.size()));
    for (const detail::SequenceItem& it : q->items) {
        h.Add(it.time);
        h.Add(it.fired);
        const bool child = Find(it.child) != nullptr;
        h.Add(child);
        if (child) HashTween(it.child.index, h);
    }
}

// A dying record keeps its data until Flush, but handles no longer reach it. The index is checked
// first because At does no bounds check.
detail::TweenRecord* TweenManager::Find(TweenId id) {
    if (id.IsEmpty() || id.index >= slotCount_) return nullptr;
    detail::TweenRecord& t = At(id.index);
    return t.generation == id.generation && t.phase == detail::Phase::Live ? &t : nullptr;
}

const detail::TweenRecord* TweenManager::Find(TweenId id) const {
    return const_cast<TweenManager*>(this)->Find(id);
}

detail::TweenRecord* TweenManager::LiveChild(const detail::SequenceItem& item) {
    detail::TweenRecord* c = Find(item.child);
    if (!c || !c->OwnerGone()) return c;
    KillSilently(item.child.index);
    return nullptr;
}

// The generation alone would miss a restart or a completion, which keep the record and move only
// its epoch.
bool TweenManager::Same(const Seen& r) const {
    const detail::TweenRecord& t = At(r.id.index);
    return t.generation == r.id.generation && t.epoch == r.epoch && t.phase == detail::Phase::Live;
}

const detail::TweenRecord& TweenManager::Root(const detail::TweenRecord& t) const {
    const detail::TweenRecord* r = &t;
    while (r->nested) {
        const detail::TweenRecord* parent = Find(r->parent);
        if (!parent) break;
        r = parent;
    }
    return *r;
}

void TweenManager::Restart(std::uint32_t index) {
    detail::TweenRecord& t = At(index);
    if (t.nested) return;
    if (t.OwnerGone()) return KillSilently(index);
    // Raised before the rewind, so if this tween's own callback asked for the restart, the running
    // step fails its Same check and stops there.
    ++t.epoch;
    Rewind(index);
    t.playing = true;
}

void TweenManager::Complete(std::uint32_t index) {
    detail::TweenRecord& t = At(index);
    if (t.nested || t.complete) return;
    if (t.OwnerGone()) return KillSilently(index);
    ++t.epoch;
    FinishNow(index);
}

void TweenManager::Kill(std::uint32_t index, bool notify) {
    detail::TweenRecord& t = At(index);
    if (t.phase != detail::Phase::Live) return;
    // Marked before any callback runs, so killing the same tween again from onKill returns at the
    // check above.
    t.phase = detail::Phase::Dying;
    ++t.epoch;
    --liveCount_;
    dying_.push_back(index);
    if (auto* q = std::get_if<detail::SequenceTrack>(&t.track)) {
        for (const detail::SequenceItem& it : q->items) {
            if (Find(it.child)) Kill(it.child.index, notify);
        }
    }
    if (notify && t.onKill) t.onKill();
}

detail::TweenRecord* TweenManager::OpenSequence(TweenId seq) {
    detail::TweenRecord* s = Find(seq);
    if (!s || !s->isSequence) {
        spdlog::warn("tween: the sequence is no longer alive; nothing was added");
        return nullptr;
    }
    // The clock check catches a sequence still waiting out its delay, when `started` is not yet
    // set.
    if (s->nested || s->started || s->elapsed > 0.0) {
        spdlog::warn("tween: a sequence takes children only before it first plays; nothing was added");
        return nullptr;
    }
    return s;
}

void TweenManager::Insert(detail::SequenceTrack& q, detail::SequenceItem item) {
    // upper_bound places an item after those with the same time, so equal times keep the order
    // they were added in.
    auto at = std::upper_bound(q.items.begin(), q.items.end(), item.time,
                               [](double time, const detail::SequenceItem& it) { return time < it.time; });
    q.items.insert(at, std::move(item));
}

void TweenManager::AddChild(TweenId seq, Placement where, double time, const TweenHandle& child) {
    detail::TweenRecord* s = OpenSequence(seq);
    if (!s) return;
    detail::TweenRecord* c = child.manager_.lock() == self_ ? Find(child.id_) : nullptr;
    if (!c || c == s) {
        spdlog::warn("tween: a sequence child must be a live tween of the same manager; nothing was added");
        return;
    }
    if (c->nested || c->started || c->elapsed > 0.0) {
        spdlog::warn("tween: a tween that already played or sits in a sequence cannot be added to one");
        return;
    }
    if (c->Infinite()) {
        spdlog::warn("tween: a tween looping for ever plays only one loop inside a sequence");
        c->loops = 1;
    }
    auto& q = std::get<detail::SequenceTrack>(s->track);
    // Append uses the current length, Join the start of the last child. Append a 2 s tween, join a
    // 3 s one, and both start at 0; the length becomes 3, where the next Append goes.
    const double at =
        where == Placement::Append ? s->duration : (where == Placement::Join ? q.lastStart : time);
    c->nested = true;
    c->parent = seq;
    const double span = c->Span();
    Insert(q, {.time = at, .span = span, .child = child.id_});
    // Callbacks and intervals leave lastStart alone: after an AppendInterval, Join still lines up
    // with the last child, not with the gap.
    q.lastStart = at;
    s->duration = std::max(s->duration, at + span);
}

void TweenManager::AddCallback(TweenId seq, Placement where, double time, std::function<void()> fn) {
    detail::TweenRecord* s = OpenSequence(seq);
    if (!s) return;
    auto& q = std::get<detail::SequenceTrack>(s->track);
    const double at = where == Placement::Append ? s->duration : time;
    Insert(q, {.time = at, .callback = std::move(fn)});
    // A callback past the end stretches the sequence, so the timeline reaches it: one inserted at
    // 4 s makes a 3 s sequence last 4 s.
    s->duration = std::max(s->duration, at);
}

void TweenManager::AddInterval(TweenId seq, double seconds) {
    // Adds no item: the gap is only extra length, from which the next Append starts.
    if (detail::TweenRecord* s = OpenSequence(seq)) s->duration += seconds;
}

}  // namespace platform
