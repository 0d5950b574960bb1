#pragma once

// Told by the goods page's photo header which photo was tapped (0-based index into its images).
class DetailImagesViewDelegate
{
public:
    virtual ~DetailImagesViewDelegate() = default;
    virtual void clickTopImages(int index) = 0;
};
