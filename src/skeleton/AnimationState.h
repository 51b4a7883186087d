#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace skeleton {

class Animation;
class Skeleton;
class SkeletonData;
class TrackEntry;

// Animations of one skeleton's data playing on numbered tracks. Update advances every track's time;
// Apply puts the bones in their setup pose, then applies the tracks in order (a higher track wins
// where two key the same property). Slots keep the attachments they were given until a timeline
// switches them.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }

    // Plays the animation on the track from its start, replacing what the track played. Null (logged)
    // for a negative track, a missing animation or one of another skeleton; the track is left as it was.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::shared_ptr<const Animation> animation,
                                             bool loop);
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view animationName, bool loop);
    // Null when the track plays nothing.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();
    // How many tracks there are room for (the highest track set, plus one).
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    void Update(float delta);
    void Apply(Skeleton& skeleton) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
};

}  // namespace skeleton
