/*
 * Ties the UpdateUI members that the story and level screen reads or writes, and the method that
 * fills it, to text names through member pointers, so no UpdateUI object is touched here.
 */
#include "story/StoryScreenFields.h"

#include "frontend/UpdateUI.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

// The strings stand apart from the C++ identifiers, so renaming a member leaves the text that data
// refers to unchanged.
void RegisterStoryScreenFields(platform::ComponentTypeBuilder<UpdateUI>& builder) {
    builder.Field("storyContent", &UpdateUI::storyContent)
        .Field("storyRef", &UpdateUI::storyRef)
        .Field("storyNormalImage", &UpdateUI::storyNormalImage)
        .Field("storySelecedImage", &UpdateUI::storySelecedImage)
        .Field("levelContent", &UpdateUI::levelContent)
        .Field("levelRef", &UpdateUI::levelRef)
        .Field("starColor", &UpdateUI::starColor)
        .Field("levelName", &UpdateUI::levelName)
        .Field("levelDescription", &UpdateUI::levelDescription)
        .Field("levelImage", &UpdateUI::levelImage)
        .Field("levelPlayButton", &UpdateUI::levelPlayButton)
        .Method("GameStoryAndLevleScreenUI", &UpdateUI::GameStoryAndLevleScreenUI);
}
